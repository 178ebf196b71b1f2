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

bool write_operand_file(const char* name, const std::vector<operand_pair>& pairs) {
    int fd = open_regular_file(name, O_WRONLY | O_CREAT | O_TRUNC, "cannot create");
    if (fd < 0) return false;
    std::vector<unsigned char> bytes(pairs.size() * 2 * word_bytes);
    for (size_t i = 0; i < pairs.size(); ++i) {
        put_little_endian(&bytes[2 * i * word_bytes], pairs[i].a);
        put_little_endian(&bytes[(2 * i + 1) * word_bytes], pairs[i].b);
    }
    bool written = write_all(fd, bytes.data(), bytes.size());
    // Some file systems report a full disk only at the close.
    if (close(fd) != 0) written = false;
    if (!written) complain("cannot write", name);
    return written;
}

bool read_result_file(const char* name, size_t pairs, std::vector<uint32_t>& words) {
    int fd = open_regular_file(name, O_RDONLY, "cannot open");
    if (fd < 0) return false;
    std::vector<unsigned char> bytes(pairs * result_words * word_bytes);
    ssize_t got = read_up_to(fd, bytes.data(), bytes.size());
    if (got < 0) complain("cannot read", name);
    close(fd);
    if (got < 0) return false;
    if (static_cast<size_t>(got) < bytes.size()) {
        if (pairs == 1)
            std::fprintf(stderr, "fpucheck: %s holds %zd bytes, eight result words need %zu\n", name, got,
                         bytes.size());
        else
            std::fprintf(stderr, "fpucheck: %s holds %zd bytes, the result words of %zu pairs need %zu\n",
                         name, got, pairs, bytes.size());
        return false;
    }
    words.resize(pairs * result_words);
    for (size_t i = 0; i < words.size(); ++i) words[i] = little_endian_word(&bytes[i * word_bytes]);
    return true;
}
