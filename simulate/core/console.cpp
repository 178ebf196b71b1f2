// The step-mode console. It shows where the program is, runs the image's
// step command, dumps the registers and asks how to go on.
#include "simulate/core/console.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "simulate/core/flagged_words.h"
#include "simulate/core/write_file.h"
#include "simulate/machine.h"

// Like std::system, but without ignoring SIGINT in the simulator while the
// command runs, so that an interrupt then ends the run like any other. The
// command gets the default action of every signal that has a handler here
// (exec resets them), SIGPIPE included.
int run_with_shell(const char* command) {
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("--"),
                    const_cast<char*>(command), nullptr};
    pid_t child;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return -1;
    int wait_status;
    while (waitpid(child, &wait_status, 0) < 0)
        if (errno != EINTR) return -1;
    return wait_status;
}

FILE* console_input = stdin;
int (*run_shell_command)(const char* command) = run_with_shell;
void (*list_code_at_stop)() = nullptr;

namespace {

const char separator_line[] = "----------------------------------------------------------------\n";

volatile std::sig_atomic_t waiting_for_answer;

// What the console printed must reach standard output before the program
// waits (for the step command, for the answer); if it cannot, the run ends.
bool flush_console() { return std::fflush(stdout) == 0; }

void print_separator() { std::fputs(separator_line, stdout); }

// The image's last 256 bytes are a shell command; "-d -b <pc>" is appended in
// the memory right after the image, so it continues the command text. Without
// a whole prefix, or without room for the arguments, nothing is run. False
// when standard output could not be written.
bool run_step_command() {
    if (image_length < step_prefix_bytes || image_length > memory_bytes - step_argument_bytes) return true;
    char* bytes = reinterpret_cast<char*>(mem);
    int length = std::sprintf(bytes + image_length, "-d -b %ld", static_cast<long>(pc));
    // The arguments are written into memory like a store: what was decoded
    // from those words is dropped.
    memory_changed(image_length / 4, (image_length % 4 + static_cast<uint32_t>(length)) / 4 + 1);
    const char* command = bytes + image_length - step_prefix_bytes;
    if (*command == '\0') return true;   // an empty command: no shell to start
    if (!flush_console()) return false;  // what the command prints must follow our own output
    [[maybe_unused]] int ignored_status = run_shell_command(command);
    return true;
}

// One non-blank character from standard input; at its end the answer is 'a'.
char read_answer() {
    char answer[2];
    if (std::fscanf(console_input, " %1s", answer) != 1) return 'a';
    return answer[0];
}

}  // namespace

void print_registers() {
    for (int line = 0; line < 16; ++line) {
        for (int column = 0; column < 4; ++column) {
            int r = line + 16 * column;
            std::printf("r%-2d: %08lX  ", r, static_cast<unsigned long>(reg[r]));
        }
        std::putchar('\n');
    }
}

bool interrupt_waiting_console() {
    if (!waiting_for_answer) return false;
    // Everything printed before the wait has been flushed.
    [[maybe_unused]] ssize_t ignored = write(STDOUT_FILENO, separator_line, sizeof separator_line - 1);
    return true;
}

console_answer step_console() {
    // Whoever looks at write_file during the stop (the step command, the
    // user before answering) finds every byte PUT so far; a failure to write
    // it is remembered and reported when the process ends.
    flush_write_file();
    std::printf("pc : %d, inst : 0x%08X\n", pc, inst);
    std::printf("%s", status);
    messages_shown();
    print_separator();
    if (list_code_at_stop)
        list_code_at_stop();
    else if (!run_step_command())
        return console_answer::output_failed;
    print_separator();
    print_registers();
    print_separator();
    // A Ctrl-C from someone who has seen the prompt is an answer: SIGINT
    // waits until the console waits.
    sigset_t interrupt, before;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &before);
    std::puts("press 'c' to continue step-mode, 'b' to break, 'a' to abort.");
    // The prompt reaches a pipe (tee, a script) before we wait for the answer.
    const bool shown = flush_console();
    waiting_for_answer = shown;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!shown) return console_answer::output_failed;
    char answer = read_answer();
    waiting_for_answer = 0;
    print_separator();
    switch (answer) {
        case 'a': return console_answer::abort;
        case 'b': status = nullptr; break;
        case 'c': status = ""; break;
        default: break;  // the same stop comes again after the next instruction
    }
    return console_answer::go_on;
}
