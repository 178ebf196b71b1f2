// tracecmp's reader and comparison on two arbitrary traces: the input up to
// its first zero byte is the expected trace, the rest the actual one, each
// read from a file as tracecmp reads it, with every field compared and then
// only the pc, up to three differences reported (to nowhere, as are the
// messages of malformed lines).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tracecmp/trace_compare.h"
#include "tracecmp/trace_file.h"

namespace {

// A file in memory holding `bytes`, and the name that opens it.
class memory_file {
public:
    memory_file(const char* bytes, size_t size) : fd_(memfd_create("trace", MFD_CLOEXEC)) {
        for (size_t at = 0; at < size;) at += static_cast<size_t>(write(fd_, bytes + at, size - at));
    }
    ~memory_file() { close(fd_); }
    std::string name() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

FILE* nowhere = std::fopen("/dev/null", "w");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* zero = static_cast<const char*>(std::memchr(bytes, 0, size));
    size_t split = zero ? static_cast<size_t>(zero - bytes) : size;
    memory_file expected_bytes(bytes, split);
    memory_file actual_bytes(bytes + split + (zero ? 1 : 0), size - split - (zero ? 1 : 0));
    for (bool only_pc : {false, true}) {
        // Small blocks, so that lines and their context cross them often.
        trace_file expected(expected_bytes.name(), 3, 1024), actual(actual_bytes.name(), 0, 1024);
        std::string error;
        if (!expected.open(error) || !actual.open(error)) std::abort();
        compare_options options;
        options.max = 3;
        options.fields[static_cast<int>(trace_field::pc)] = only_pc;
        compare_traces(expected, actual, options, nowhere, nowhere, [] {});
    }
    return 0;
}
