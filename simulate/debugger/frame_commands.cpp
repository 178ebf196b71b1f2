// The frames of the call stack as the console shows them, and the commands
// that walk them: backtrace, up, down, frame, info frame.
#include "isa/abi.h"
#include "simulate/debugger/console_commands.h"
#include "simulate/debugger/debug_display.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/source_lines.h"
#include "simulate/engines/shadow_stack.h"
#include "simulate/machine.h"

namespace console {

namespace {

// The frame kept for call `n` out from the innermost; frame n is the
// function that call went to. The outermost frame was made by no call.
std::optional<shadow_frame> call_of(size_t n) {
    if (n >= frames_held()) return std::nullopt;
    return frame_from_top(n);
}

// The words of frame n's stack: from its sp (the one it had when it made
// the call of the frame inside it) up to the sp of the call that made it.
struct stack_words {
    uint32_t low, high;
};
std::optional<stack_words> words_of_frame(size_t n) {
    const std::optional<shadow_frame> made = call_of(n);
    if (!made) return std::nullopt;
    const uint32_t low = n == 0 ? reg[stack_pointer] : frame_from_top(n - 1).caller_sp;
    return stack_words{low, made->caller_sp};
}

command_error select(size_t n) {
    session.selected_frame = n;
    print(frame_line(n));
    const uint32_t at = frame_pc(n) - (n == 0 ? 0 : 1);
    if (std::optional<std::string> line = source_line_at(at & address_mask)) print(*line);
    return {};
}

std::optional<size_t> count_of(std::string_view text, size_t empty, command_error& error) {
    text = trimmed(text);
    if (text.empty()) return empty;
    std::optional<uint32_t> n = read_number(text);
    if (!n) {
        error = quoted(text) + " is not a count (a whole number)";
        return std::nullopt;
    }
    return *n;
}

}  // namespace

size_t frame_count() { return frames_held() + 1; }

uint32_t frame_pc(size_t n) {
    return n == 0 ? static_cast<uint32_t>(pc) : frame_from_top(n - 1).return_address;
}

std::string frame_line(size_t n) {
    const uint32_t at = frame_pc(n);
    std::string line = "#" + std::to_string(n) + "  " + address_text(at);
    // The function it is in, where its label is not the one that names pc.
    if (const std::optional<shadow_frame> made = call_of(n)) {
        const std::optional<uint32_t> went = frame_entry(*made);
        const auto entry = went ? image_labels().find(*went) : image_labels().end();
        const std::optional<labelled_address> named = label_before(at);
        if (entry != image_labels().end() && (!named || named->label != entry->second))
            line += " in " + std::string(entry->second);
    }
    // An outer frame is at the line of its call.
    if (std::optional<source_place> place = source_place_of((at - (n == 0 ? 0 : 1)) & address_mask))
        line += " at " + source_name(place->file) + ":" + std::to_string(place->line);
    return line;
}

command_error backtrace_command(std::string_view arguments) {
    command_error error;
    std::optional<size_t> most = count_of(arguments, SIZE_MAX, error);
    if (!most) return error;
    const size_t shown = std::min(*most, frame_count());
    for (size_t n = 0; n < shown; ++n) print(frame_line(n));
    if (shown < frame_count())
        print("(" + std::to_string(frame_count() - shown) +
              (frame_count() - shown == 1 ? " more frame)" : " more frames)"));
    if (call_depth() > frames_held())
        print("(and " + std::to_string(call_depth() - frames_held()) +
              " calls deeper than the stack holds, not shown: #1 is the innermost call held)");
    return {};
}

command_error up_command(std::string_view arguments) {
    command_error error;
    std::optional<size_t> steps = count_of(arguments, 1, error);
    if (!steps) return error;
    if (session.selected_frame + 1 >= frame_count())
        return "#" + std::to_string(session.selected_frame) + " is the outermost frame";
    return select(std::min(session.selected_frame + *steps, frame_count() - 1));
}

command_error down_command(std::string_view arguments) {
    command_error error;
    std::optional<size_t> steps = count_of(arguments, 1, error);
    if (!steps) return error;
    if (session.selected_frame == 0) return "#0 is the innermost frame";
    return select(session.selected_frame - std::min(session.selected_frame, *steps));
}

command_error frame_command(std::string_view arguments) {
    command_error error;
    std::optional<size_t> n = count_of(arguments, session.selected_frame, error);
    if (!n) return error;
    if (*n >= frame_count())
        return "no frame #" + std::to_string(*n) + " (the outermost is #" +
               std::to_string(frame_count() - 1) + ")";
    return select(*n);
}

command_error info_frame(std::string_view) {
    const size_t n = session.selected_frame;
    print("Frame " + frame_line(n));
    const std::optional<shadow_frame> made = call_of(n);
    if (!made) {
        print("  the program's start: no call made it");
        return {};
    }
    const std::optional<uint32_t> entry = frame_entry(*made);
    const std::optional<unsigned> link = frame_link(*made);
    if (entry && link)
        print("  called by the JAL at " + address_text(made->return_address - 1) + " into " +
              address_text(*entry) + ", its return address in r" + std::to_string(*link));
    else
        print("  called from " + address_text(made->return_address - 1) + " (no JAL there now)");
    if (n + 1 < frame_count()) print("  its caller: " + frame_line(n + 1));
    const std::optional<stack_words> words = words_of_frame(n);
    print("  sp at the call: " + hex(made->caller_sp));
    if (!words || words->low >= words->high || words->low >= memory_words) {
        print("  no stack words of its own");
        return {};
    }
    const uint32_t high = std::min<uint32_t>(words->high, memory_words);
    constexpr uint32_t most = 16;
    print("  its stack words, " + hex(words->low) + " to " + hex(high - 1) + ":");
    for (uint32_t a = words->low; a < high && a < words->low + most; ++a)
        print("    " + memory_line(a, mem[a]));
    if (high - words->low > most) print("    (" + std::to_string(high - words->low - most) + " more)");
    return {};
}

}  // namespace console
