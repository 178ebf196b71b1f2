// The debugger's command lines: libedit on a terminal, plain reading elsewhere.
#include "simulate/debugger/command_input.h"

#include <histedit.h>
#include <unistd.h>

#include <cstdio>

namespace {

const char* current_prompt = "";
const char* prompt_of(EditLine*) { return current_prompt; }

// The editor and its history, made at the first command read from a terminal
// and kept for the rest of the process.
struct line_editor {
    EditLine* editor;
    History* history;
    HistEvent event;

    line_editor() : editor(el_init("simulate", stdin, stdout, stderr)), history(history_init()) {
        ::history(history, &event, H_SETSIZE, 1000);
        el_set(editor, EL_PROMPT, prompt_of);
        el_set(editor, EL_EDITOR, "emacs");
        el_set(editor, EL_HIST, ::history, history);
        // The terminal is put back in order before a signal ends the process.
        el_set(editor, EL_SIGNAL, 1);
    }
    ~line_editor() {
        history_end(history);
        el_end(editor);
    }

    std::optional<std::string> read(const char* prompt) {
        current_prompt = prompt;
        int count = 0;
        const char* line = el_gets(editor, &count);
        if (!line || count <= 0) {
            std::putchar('\n');  // Ctrl-D: the shell's prompt starts on a line of its own
            return std::nullopt;
        }
        std::string text(line, static_cast<size_t>(count));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (!text.empty()) ::history(history, &event, H_ENTER, text.c_str());
        return text;
    }
};

// The line read is echoed after the prompt, so that the output of a script
// reads like the same session on a terminal.
std::optional<std::string> read_plain(const char* prompt) {
    std::fputs(prompt, stdout);
    std::fflush(stdout);  // a script that waits for the prompt sees it
    std::string text;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') text += static_cast<char>(c);
    if (c == EOF && text.empty()) {
        std::putchar('\n');
        return std::nullopt;
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();  // a script with CRLF line ends
    std::printf("%s\n", text.c_str());
    return text;  // the last line may lack its newline
}

}  // namespace

std::optional<std::string> read_command(const char* prompt) {
    std::fflush(stdout);  // what the last command printed comes before the prompt
    static const bool on_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (!on_terminal) return read_plain(prompt);
    static line_editor editor;
    return editor.read(prompt);
}
