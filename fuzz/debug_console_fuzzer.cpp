// The debug console on arbitrary command lines: its command language and
// its expressions, on a small recursive program with a symbol map, source
// lines and its source, run on the default engine. Every command that runs
// the program stops after a few thousand instructions; no command may write
// a file (trace on FILE is refused), start a shell or leave the process.
//
// The input is the console's standard input, one command a line.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assemble/assembler.h"
#include "simulate/core/host_float.h"
#include "simulate/debugger/debug_console.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/engines/engine.h"
#include "simulate/machine.h"
#include "simulate/transcendental/cordic.h"

namespace {

const char source[] = R"(; fib(a1) by recursion
start:  LI    sp, 0x100000
        LI    a1, 7
        CALL  fib
        PUT   a1, a1
        GET   a2
        BREAK
end:    HALT
fib:    ENTER
        PUSH  s0
        BLI   a1, 2, done
        MOV   s0, a1
        ADDI  a1, a1, -1
recurse: CALL fib
        MOV   t0, a1
        ADDI  a1, s0, -2
        MOV   s0, t0
        CALL  fib
        ADD   a1, a1, s0
done:   POP   s0
        LEAVE
        RET
total:  .word 0
half:   .float -0.5
COUNT = 3
)";

std::string image;
std::string image_path;

void write_file_of(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_host_float_mode();
    cordic_init();
    char folder[] = "/tmp/fuzz_debug_console_XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    assembly_options options;
    options.source_name = std::string(folder) + "/prog.s";
    assembly program = assemble(source, options);
    if (!program.errors.empty()) std::abort();
    image = image_bytes(program);
    program.map.image = stamp_of(image);
    image_path = std::string(folder) + "/prog.bin";
    relate_source_paths(program.map, map_path(image_path));
    write_file_of(options.source_name, source);
    write_file_of(image_path, image);
    write_file_of(map_path(image_path), symbol_map_text(program.map));
    // What the console prints goes nowhere; what the fuzzer reports, to
    // standard error.
    const int nothing = open("/dev/null", O_WRONLY);
    if (nothing < 0 || dup2(nothing, STDOUT_FILENO) < 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_machine();
    reset_debug_console();
    FILE* image_file = std::fopen(image_path.c_str(), "rb");
    if (!image_file) std::abort();
    load_image(image_file);
    std::fclose(image_file);
    load_image_symbols(image_path.c_str());
    // The input is the console's standard input.
    const int commands = memfd_create("commands", 0);
    if (commands < 0 || write(commands, data, size) != static_cast<ssize_t>(size) ||
        lseek(commands, 0, SEEK_SET) != 0 || dup2(commands, STDIN_FILENO) < 0)
        std::abort();
    close(commands);
    FILE* empty = fmemopen(nullptr, 1, "rb");
    fpr = empty;
    debug_settings settings;
    settings.max_instructions = 5000;
    settings.trace_files = false;
    debug_run(settings);
    fpr = nullptr;
    std::fclose(empty);
    std::fflush(stdout);
    return 0;
}
