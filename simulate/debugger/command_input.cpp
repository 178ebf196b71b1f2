// The debugger's command lines: libedit on a terminal, with history and
// Tab completion; plain reading elsewhere. Ctrl-C while a line is read
// drops the line and says how to leave.
#include "simulate/debugger/command_input.h"

#include <fcntl.h>
#include <histedit.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

const char* current_prompt = "";
const char* prompt_of(EditLine*) { return current_prompt; }

completer completion;
volatile std::sig_atomic_t interrupted;

const char interrupt_note[] = "Quit with 'quit' or Ctrl-D; Ctrl-C stops a running program.";

// Where commands are read from: standard input, or on a terminal the same
// terminal opened again without blocking. A Ctrl-C empties the terminal's
// input as it interrupts, so a read after a wait that saw keys could block
// with the interrupt already taken; a read that finds nothing goes back to
// the wait instead, which an interrupt ends.
int input_descriptor = STDIN_FILENO;

// Text for the terminal, written whole with write(2): an interrupt during
// a write (a second Ctrl-C) makes it go on, where stdio would give up and
// mark standard output as failed.
void write_to_terminal(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            return;
    }
}

// Waits until standard input has something to read (or has ended), or an
// interrupt came: false then. SIGINT is held off while the flag is looked
// at and let in only while waiting, so that one arriving just before the
// wait is not missed.
bool wait_for_input() {
    sigset_t interrupt, outside;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &outside);
    sigset_t waiting = outside;
    sigdelset(&waiting, SIGINT);
    bool ready = false;
    while (!interrupted) {
        pollfd input = {input_descriptor, POLLIN, 0};
        const int n = ppoll(&input, 1, nullptr, &waiting);
        if (n > 0 || (n < 0 && errno != EINTR)) {
            ready = true;  // a read error is for the read to tell
            break;
        }
    }
    sigprocmask(SIG_SETMASK, &outside, nullptr);
    return ready;
}

// One byte of standard input: the byte, EOF at its end, or -2 when an
// interrupt came first.
int read_byte() {
    for (;;) {
        if (!wait_for_input()) return -2;
        unsigned char byte;
        const ssize_t n = ::read(input_descriptor, &byte, 1);
        if (n == 1) return byte;
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) return EOF;
    }
}

bool word_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '.';
}

// Where the line editor writes (line_editor below).
FILE* editor_output = stdout;

// Tab: the word before the cursor completed as far as its candidates agree;
// a second Tab that cannot go further lists them.
unsigned char complete_word(EditLine* editor, int) {
    const LineInfo* line = el_line(editor);
    const std::string_view before(line->buffer, static_cast<size_t>(line->cursor - line->buffer));
    size_t start = before.size();
    while (start > 0 && word_character(before[start - 1])) --start;
    const std::string_view word = before.substr(start);
    std::vector<std::string> found =
        completion ? completion(before.substr(0, start), word) : std::vector<std::string>{};
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (found.empty()) return CC_REFRESH_BEEP;
    std::string common = found.front();
    for (const std::string& candidate : found) {
        size_t same = 0;
        while (same < common.size() && same < candidate.size() && common[same] == candidate[same]) ++same;
        common.resize(same);
    }
    if (found.size() == 1) common += ' ';
    if (common.size() > word.size()) {
        el_insertstr(editor, common.substr(word.size()).c_str());
        return CC_REFRESH;
    }
    std::fputc('\n', editor_output);
    size_t column = 0;
    for (const std::string& candidate : found) {
        if (column + candidate.size() + 2 > 78 && column > 0) {
            std::fputc('\n', editor_output);
            column = 0;
        }
        std::fprintf(editor_output, "%s  ", candidate.c_str());
        column += candidate.size() + 2;
    }
    std::fputc('\n', editor_output);
    return CC_REDISPLAY;
}

// libedit's reader of keys: a character of UTF-8, or -1 for an interrupt or
// the end of the input, which ends el_gets.
int read_key(EditLine*, wchar_t* key) {
    const int first = read_byte();
    if (first < 0) return first == EOF ? 0 : -1;
    const int more = first < 0x80 ? 0 : first < 0xE0 ? 1 : first < 0xF0 ? 2 : 3;
    wchar_t value = more == 0 ? first : first & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        const int next = read_byte();
        if (next < 0) return next == EOF ? 0 : -1;
        value = static_cast<wchar_t>(value << 6 | (next & 0x3F));
    }
    *key = value;
    return 1;
}

// The editor and its history, made at the first command read from a terminal
// and kept for the rest of the process: never ended, since el_end would
// drop the names of the functions it was given without freeing them, and
// the terminal is in its own mode again whenever el_gets has returned. The
// editor writes to a stream of its own on the same terminal: an interrupt
// that cuts one of its writes short marks that stream, not standard output.
struct line_editor {
    FILE* screen;
    EditLine* editor;
    History* history;
    HistEvent event;

    line_editor()
        : screen(editor_output = editor_screen()),
          editor(el_init("simulate", stdin, screen, stderr)),
          history(history_init()) {
        if (const char* terminal = ttyname(STDIN_FILENO)) {
            const int reopened = open(terminal, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (reopened >= 0) input_descriptor = reopened;
        }
        ::history(history, &event, H_SETSIZE, 1000);
        el_set(editor, EL_PROMPT, prompt_of);
        el_set(editor, EL_EDITOR, "emacs");
        el_set(editor, EL_HIST, ::history, history);
        el_set(editor, EL_ADDFN, "simulate-complete", "complete a command, label or register", complete_word);
        el_set(editor, EL_BIND, "^I", "simulate-complete", nullptr);
        el_set(editor, EL_GETCFN, read_key);
        // The terminal is put back in order before a signal ends the process.
        el_set(editor, EL_SIGNAL, 1);
    }

    static FILE* editor_screen() {
        const int copy = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        FILE* stream = copy >= 0 ? fdopen(copy, "w") : nullptr;
        if (!stream && copy >= 0) close(copy);
        return stream ? stream : stdout;
    }

    std::optional<std::string> read(const char* prompt) {
        current_prompt = prompt;
        for (;;) {
            // The terminal goes into the editor's mode before the prompt shows
            // (el_gets would print it first): a Ctrl-D typed on seeing the
            // prompt would otherwise be the terminal's own end of a line,
            // which reaches the editor as a NUL.
            el_set(editor, EL_PREP_TERM, 1);
            int count = 0;
            const char* line = el_gets(editor, &count);
            std::fflush(screen);
            clearerr(screen);
            if (interrupted) {
                // The line typed so far goes, as in a shell.
                interrupted = 0;
                el_reset(editor);
                write_to_terminal(std::string("\n") + interrupt_note + "\n");
                continue;
            }
            if (!line || count <= 0) {
                write_to_terminal("\n");  // Ctrl-D: the shell's prompt starts on a line of its own
                return std::nullopt;
            }
            std::string text(line, static_cast<size_t>(count));
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (!text.empty()) ::history(history, &event, H_ENTER, text.c_str());
            return text;
        }
    }
};

// The line read is echoed after the prompt, so that the output of a script
// reads like the same session on a terminal.
std::optional<std::string> read_plain(const char* prompt) {
    std::fputs(prompt, stdout);
    std::fflush(stdout);  // a script that waits for the prompt sees it
    std::string text;
    int c;
    for (;;) {
        c = read_byte();
        if (c == -2) {
            interrupted = 0;
            std::printf("\n%s\n%s", interrupt_note, prompt);
            std::fflush(stdout);
            text.clear();
            continue;
        }
        if (c == EOF || c == '\n') break;
        text += static_cast<char>(c);
    }
    if (c == EOF && text.empty()) {
        std::putchar('\n');
        return std::nullopt;
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();  // a script with CRLF line ends
    std::printf("%s\n", text.c_str());
    return text;  // the last line may lack its newline
}

}  // namespace

void complete_with(completer candidates) { completion = candidates; }

void interrupt_command_reading() { interrupted = 1; }

std::optional<std::string> read_command(const char* prompt) {
    std::fflush(stdout);  // what the last command printed comes before the prompt
    static const bool on_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (!on_terminal) return read_plain(prompt);
    static line_editor editor;
    return editor.read(prompt);
}
