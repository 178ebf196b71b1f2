// The simulator (its default engine) on an arbitrary image, with arbitrary bytes as read_file and
// as the console's answers, for a bounded number of instructions.
//
// Input layout: two 16-bit little-endian lengths, of the read_file bytes and
// of the console input, then those bytes, then the image (the rest). Lengths
// beyond the input are cut to what is there.
//
// The console's step command is taken from the image, so it is fuzz input: it
// is never run, only checked to be a whole C string inside the memory.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "simulate/core/console.h"
#include "simulate/core/host_float.h"
#include "simulate/core/statistics.h"
#include "simulate/core/write_file.h"
#include "simulate/engines/engine.h"
#include "simulate/engines/run.h"
#include "simulate/machine.h"
#include "simulate/transcendental/cordic.h"

namespace {

// Enough for loops, the float units and many console stops; small enough
// for thousands of runs a second.
constexpr uint64_t instruction_budget = 10000;

int check_step_command(const char* command) {
    [[maybe_unused]] volatile std::size_t length = std::strlen(command);
    return 0;
}

// The next `length` bytes of the input (fewer if it ends), as a stream.
FILE* stream_of(std::vector<char>& bytes, const std::uint8_t*& data, std::size_t& size, std::size_t length) {
    if (length > size) length = size;
    bytes.assign(data, data + length);
    data += length;
    size -= length;
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!stream) std::abort();
    return stream;
}

std::size_t take_length(const std::uint8_t*& data, std::size_t& size) {
    std::size_t length = 0;
    for (int i = 0; i < 2 && size > 0; ++i, ++data, --size) length |= std::size_t{*data} << (8 * i);
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_host_float_mode();
    cordic_init();
    run_shell_command = check_step_command;
    // The console's and the statistics' text is formatted in full and dropped.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    int null_device = open("/dev/null", O_WRONLY);
    if (null_device < 0) std::abort();
    attach_write_file(null_device, "/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t read_length = take_length(data, size);
    const std::size_t answers_length = take_length(data, size);
    std::vector<char> read_bytes, answers, image_bytes;
    fpr = stream_of(read_bytes, data, size, read_length);
    console_input = stream_of(answers, data, size, answers_length);
    fpx = stream_of(image_bytes, data, size, size);

    reset_machine();
    load_image(fpx);
    // What simulate does, within the budget and without ending the process.
    uint64_t budget = instruction_budget;
    if (run(default_engine(), budget) == run_end::ended) print_statistics();
    if (static_cast<uint32_t>(pc) > address_mask) std::abort();

    std::fclose(fpx);
    std::fclose(fpr);
    std::fclose(console_input);
    fpx = fpr = console_input = nullptr;
    return 0;
}
