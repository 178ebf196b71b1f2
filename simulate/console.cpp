// The step-mode console. It shows where the program is, runs the image's
// step command, dumps the registers and asks how to go on.
#include "console.h"

#include <cstdlib>
#include <cstring>

#include "machine.h"

FILE* console_input = stdin;
int (*run_shell_command)(const char* command) = std::system;

namespace {

void print_separator() { std::puts("----------------------------------------------------------------"); }

// The image's last 256 bytes are a shell command; "-d -b <pc>" is appended in
// the memory right after the image, so it continues the command text. Without
// a whole prefix, or without room for the arguments, nothing is run.
void run_step_command() {
    constexpr uint32_t argument_room = 18;  // "-d -b ", 11 digits, the zero byte
    if (image_length < prefix_bytes || image_length > memory_bytes - argument_room) return;
    char* bytes = reinterpret_cast<char*>(mem);
    std::sprintf(bytes + image_length, "-d -b %ld", static_cast<long>(pc));
    const char* command = bytes + image_length - prefix_bytes;
    if (*command == '\0') return;  // an empty command: no shell to start
    std::fflush(stdout);            // what the command prints must follow our own output
    [[maybe_unused]] int ignored_status = run_shell_command(command);
}

void print_registers() {
    for (int line = 0; line < 16; ++line) {
        for (int column = 0; column < 4; ++column) {
            int r = line + 16 * column;
            std::printf("r%-2d: %08lX  ", r, static_cast<unsigned long>(reg[r]));
        }
        std::putchar('\n');
    }
}

// One non-blank character from standard input; at its end the answer is 'a'.
char read_answer() {
    char answer[2];
    if (std::fscanf(console_input, " %1s", answer) != 1) return 'a';
    return answer[0];
}

}  // namespace

console_answer step_console() {
    std::printf("pc : %d, inst : 0x%08X\n", pc, inst);
    std::printf("%s", status);
    messages_shown();
    print_separator();
    run_step_command();
    print_separator();
    print_registers();
    print_separator();
    std::puts("press 'c' to continue step-mode, 'b' to break, 'a' to abort.");
    char answer = read_answer();
    print_separator();
    switch (answer) {
        case 'a': return console_answer::abort;
        case 'b': status = nullptr; break;
        case 'c': status = ""; break;
        default: break;  // the same stop comes again after the next instruction
    }
    return console_answer::go_on;
}
