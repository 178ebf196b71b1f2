// The commands of breakpoints and watchpoints: break, tbreak, watch,
// rwatch, awatch, delete, enable, disable, condition, ignore, and their list.
#include <cstdio>

#include "simulate/debugger/console_commands.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/debugger/source_lines.h"
#include "simulate/machine.h"

namespace console {

namespace {

// " at fib.s:12" for a place that has a source line.
std::string source_of(uint32_t address) {
    std::optional<source_place> place = source_place_of(address);
    if (!place) return "";
    return ": " + source_name(place->file) + ":" + std::to_string(place->line);
}

void announce(point_kind kind, point_added added, uint32_t address, bool temporary = false) {
    std::string name = point_name(kind);
    if (temporary) name = "Temporary b" + name.substr(1);  // only breakpoints are temporary
    print(std::string(added.is_new ? "" : "There is already ") + name + " " + std::to_string(added.number) +
          " at " + address_text(address) + (kind == point_kind::breakpoint ? source_of(address) : ""));
}

// "LOC [if EXPR]"; a breakpoint without LOC is at pc.
command_error add(point_kind kind, std::string_view arguments, const char* usage, bool temporary = false) {
    with_condition parts = split_condition(arguments);
    if (!parts.error.empty()) return parts.error;
    uint32_t address = static_cast<uint32_t>(pc) & address_mask;
    if (trimmed(parts.subject).empty()) {
        if (kind != point_kind::breakpoint) return std::string("usage: ") + usage;
    } else {
        location place = parse_location(parts.subject);
        if (!place.error.empty()) return place.error;
        address = place.address;
    }
    announce(kind, add_point(kind, address, temporary, std::move(parts.condition)), address, temporary);
    return {};
}

// The point numbers of the arguments, all of them when there are none.
std::optional<std::vector<debug_point*>> numbered(std::string_view arguments, command_error& error) {
    std::vector<debug_point*> found;
    const std::vector<std::string_view> words = words_of(arguments);
    if (words.empty()) {
        for (const debug_point& p : debug_points()) found.push_back(find_point(p.number));
        return found;
    }
    for (std::string_view word : words) {
        std::optional<uint32_t> n = read_number(word);
        debug_point* p = n && *n <= INT32_MAX ? find_point(static_cast<int>(*n)) : nullptr;
        if (!p) {
            error = "no breakpoint or watchpoint numbered " + quoted(word);
            return std::nullopt;
        }
        found.push_back(p);
    }
    return found;
}

const char* type_name(const debug_point& p) {
    switch (p.kind) {
        case point_kind::breakpoint: return "breakpoint";
        case point_kind::watchpoint: return "watchpoint";
        case point_kind::read_watchpoint: return "read watchpoint";
        case point_kind::access_watchpoint: return "access watchpoint";
        case point_kind::value_watchpoint: return "watchpoint";
    }
    return "";
}

}  // namespace

command_error break_command(std::string_view arguments) {
    return add(point_kind::breakpoint, arguments, "break [LOC] [if EXPR]");
}
command_error tbreak_command(std::string_view arguments) {
    return add(point_kind::breakpoint, arguments, "tbreak [LOC] [if EXPR]", true);
}
command_error rwatch_command(std::string_view arguments) {
    return add(point_kind::read_watchpoint, arguments, "rwatch LOC [if EXPR]");
}
command_error awatch_command(std::string_view arguments) {
    return add(point_kind::access_watchpoint, arguments, "awatch LOC [if EXPR]");
}

// A word (a number, a label, label+N, *EXPR) is watched where it is; any
// other expression of registers or memory is watched for its value, after
// every instruction.
command_error watch_command(std::string_view arguments) {
    with_condition parts = split_condition(arguments);
    if (!parts.error.empty()) return parts.error;
    if (trimmed(parts.subject).empty()) return "usage: watch LOC|EXPR [if EXPR]";
    read_value subject = expression_of(parts.subject);
    if (subject.expr && subject.expr->reads_machine() &&
        subject.expr->form() != expression::shape::memory_word) {
        std::string error;
        std::optional<int> number =
            add_value_watch(std::move(*subject.expr), std::move(parts.condition), error);
        if (!number) return error;
        print("Watchpoint " + std::to_string(*number) + ": " + std::string(trimmed(parts.subject)));
        return {};
    }
    uint32_t address;
    if (subject.expr && subject.expr->form() == expression::shape::memory_word) {
        std::string error;
        std::optional<uint32_t> at = subject.expr->word_address(error);
        if (!at) return error;
        if (*at >= memory_words)
            return quoted(trimmed(parts.subject)) + " lies outside the memory (0 to " +
                   std::to_string(memory_words - 1) + ")";
        address = *at;
    } else {
        location place = parse_location(parts.subject);
        if (!place.error.empty()) return place.error;
        address = place.address;
    }
    announce(point_kind::watchpoint,
             add_point(point_kind::watchpoint, address, false, std::move(parts.condition)), address);
    return {};
}

command_error delete_command(std::string_view arguments) {
    command_error error;
    std::optional<std::vector<debug_point*>> points = numbered(arguments, error);
    if (!points) return error;
    std::vector<int> numbers;
    for (const debug_point* p : *points) numbers.push_back(p->number);
    for (int n : numbers) delete_point(n);
    return {};
}

namespace {

command_error enable_numbered(std::string_view arguments, bool enabled) {
    command_error error;
    std::optional<std::vector<debug_point*>> points = numbered(arguments, error);
    if (!points) return error;
    for (debug_point* p : *points) enable_point(*p, enabled);
    return {};
}

}  // namespace

command_error enable_command(std::string_view arguments) { return enable_numbered(arguments, true); }
command_error disable_command(std::string_view arguments) { return enable_numbered(arguments, false); }

// condition N EXPR, or condition N alone to stop at every hit again.
command_error condition_command(std::string_view arguments) {
    arguments = trimmed(arguments);
    const size_t blank = arguments.find_first_of(" \t");
    const std::string_view number = arguments.substr(0, blank);
    if (number.empty()) return "usage: condition N [EXPR]";
    command_error error;
    std::optional<std::vector<debug_point*>> points = numbered(number, error);
    if (!points) return error;
    debug_point& p = *points->front();
    const std::string_view text = blank == std::string_view::npos ? "" : trimmed(arguments.substr(blank));
    if (text.empty()) {
        p.condition.reset();
        print(point_name(p.kind) + " " + std::to_string(p.number) + " now stops at every hit.");
        return {};
    }
    read_value condition = expression_of(text);
    if (!condition.expr) return condition.error;
    p.condition = std::move(condition.expr);
    return {};
}

command_error ignore_command(std::string_view arguments) {
    const std::vector<std::string_view> words = words_of(arguments);
    if (words.size() != 2) return "usage: ignore N COUNT";
    command_error error;
    std::optional<std::vector<debug_point*>> points = numbered(words[0], error);
    if (!points) return error;
    std::optional<uint32_t> count = read_number(words[1]);
    if (!count) return quoted(words[1]) + " is not a count (a whole number from 0)";
    debug_point& p = *points->front();
    p.ignore_count = *count;
    print("Will ignore the next " + std::to_string(*count) + (*count == 1 ? " hit of " : " hits of ") +
          point_name(p.kind) + " " + std::to_string(p.number) + ".");
    return {};
}

command_error info_breakpoints(std::string_view) {
    if (debug_points().empty()) {
        print("No breakpoints or watchpoints.");
        return {};
    }
    print("Num  Type              Disp Enb Hits  Where");
    for (const debug_point& p : debug_points()) {
        char head[64];
        std::snprintf(head, sizeof head, "%-4d %-17s %-4s %-3s %4llu  ", p.number, type_name(p),
                      p.temporary ? "del" : "keep", p.enabled ? "y" : "n",
                      static_cast<unsigned long long>(p.hits));
        print(head + (p.kind == point_kind::value_watchpoint ? p.watched->text() : address_text(p.address)));
        if (p.condition) print("        stop only if " + p.condition->text());
        if (p.ignore_count)
            print("        ignore the next " + std::to_string(p.ignore_count) +
                  (p.ignore_count == 1 ? " hit" : " hits"));
    }
    return {};
}

}  // namespace console
