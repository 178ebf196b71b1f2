#include "fpucheck/data_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fpucheck/regular_file.h"
#include "isa/program_image.h"

namespace {

constexpr size_t word_bytes = 4;

bool write_all(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The number of bytes read, up to `size`, or -1 on a read error.
ssize_t read_up_to(int fd, unsigned char* bytes, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

bool write_operand_file(const char* name, uint32_t a, uint32_t b) {
    int fd = open_regular_file(name, O_WRONLY | O_CREAT | O_TRUNC, "cannot create");
    if (fd < 0) return false;
    unsigned char bytes[2 * word_bytes];
    put_little_endian(bytes, a);
    put_little_endian(bytes + word_bytes, b);
    bool written = write_all(fd, bytes, sizeof bytes);
    // Some file systems report a full disk only at the close.
    if (close(fd) != 0) written = false;
    if (!written) complain("cannot write", name);
    return written;
}

bool read_result_file(const char* name, std::array<uint32_t, result_words>& words) {
    int fd = open_regular_file(name, O_RDONLY, "cannot open");
    if (fd < 0) return false;
    unsigned char bytes[result_words * word_bytes];
    ssize_t got = read_up_to(fd, bytes, sizeof bytes);
    if (got < 0) complain("cannot read", name);
    close(fd);
    if (got < 0) return false;
    if (static_cast<size_t>(got) < sizeof bytes) {
        std::fprintf(stderr, "fpucheck: %s holds %zd bytes, eight result words need %zu\n", name, got,
                     sizeof bytes);
        return false;
    }
    for (int i = 0; i < result_words; ++i) words[i] = little_endian_word(bytes + i * word_bytes);
    return true;
}
