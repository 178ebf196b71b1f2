// The commands that look at the machine and change it: print, x, set,
// display, undisplay, regs, stats.
#include <cstdio>

#include "simulate/core/console.h"
#include "simulate/core/flagged_words.h"
#include "simulate/core/statistics.h"
#include "simulate/debugger/console_commands.h"
#include "simulate/debugger/debug_display.h"
#include "simulate/debugger/image_symbols.h"
#include "simulate/engines/stop_requests.h"
#include "simulate/machine.h"

namespace console {

namespace {

// "/x", "/4i" before the arguments: a count (0: none given) and a letter.
struct format_spec {
    uint32_t count = 0;
    char letter = 0;
};

std::optional<format_spec> take_format(std::string_view& arguments, const char* letters,
                                       command_error& error) {
    arguments = trimmed(arguments);
    format_spec spec;
    if (arguments.empty() || arguments.front() != '/') return spec;
    size_t end = arguments.find_first_of(" \t");
    const std::string_view text =
        arguments.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    arguments = end == std::string_view::npos ? std::string_view{} : trimmed(arguments.substr(end));
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits > 0) {
        std::optional<uint32_t> n = read_number(text.substr(0, digits));
        if (!n || *n == 0) {
            error = quoted(text.substr(0, digits)) + " is not a count (a whole number from 1)";
            return std::nullopt;
        }
        spec.count = *n;
    }
    const std::string_view letter = text.substr(digits);
    if (letter.size() > 1 ||
        (letter.size() == 1 && std::string_view(letters).find(letter[0]) == std::string_view::npos)) {
        error = "unknown format '/" + std::string(text) + "' (" + letters + ")";
        return std::nullopt;
    }
    spec.letter = letter.empty() ? 0 : letter[0];
    return spec;
}

// The name under which a value is shown: a register alone by its own name.
std::string shown_name(const expression& e) {
    if (e.form() != expression::shape::a_register) return e.text();
    std::string name(trimmed(e.text()));
    if (!name.empty() && name.front() == '$') name.erase(0, 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

struct display_entry {
    int number;
    char format;
    expression expr;
    bool enabled = true;
};
std::vector<display_entry> displays;
int last_display = 0;

std::string instruction_line(uint32_t address);

void show(const display_entry& d) {
    std::string error;
    std::optional<uint32_t> value = d.expr.evaluate(error);
    if (d.format == 'i') {
        const std::string head = std::to_string(d.number) + ": x/i " + d.expr.text();
        if (value && *value < memory_words)
            print(head + "\n" + instruction_line(*value));
        else
            print(head + " <" + (value ? quoted(d.expr.text()) + " lies outside the memory" : error) + ">");
        return;
    }
    const std::string head = std::to_string(d.number) + ": " +
                             (d.format ? std::string("/") + d.format + " " : "") + shown_name(d.expr) + " = ";
    print(head + (value ? formatted(*value, d.format) : "<" + error + ">"));
}

// The word at pc is marked, as in the listing.
std::string instruction_line(uint32_t address) {
    return std::string(address == static_cast<uint32_t>(pc) ? "=> " : "   ") + address_text(address) + ": " +
           hex(mem[address]) + "  " + disassembly_at(address);
}

}  // namespace

void delete_all_displays() {
    displays.clear();
    last_display = 0;
}

void show_displays() {
    for (const display_entry& d : displays)
        if (d.enabled) show(d);
}

command_error print_command(std::string_view arguments) {
    command_error error;
    std::optional<format_spec> spec = take_format(arguments, "xducfat", error);
    if (!spec) return error;
    if (spec->count) return "print takes a format without a count (print/x EXPR)";
    if (arguments.empty()) return "usage: print[/FMT] EXPR";
    read_value value = expression_of(arguments);
    if (!value.expr) return value.error;
    std::optional<uint32_t> now = value.expr->evaluate(error);
    if (!now) return error;
    print(shown_name(*value.expr) + " = " + formatted(*now, spec->letter));
    return {};
}

// x[/NF] LOC [N]: a count after LOC, as in `x total 2`, when LOC alone is
// an expression and the whole is not.
command_error examine_command(std::string_view arguments) {
    command_error error;
    std::optional<format_spec> spec = take_format(arguments, "xducfati", error);
    if (!spec) return error;
    if (arguments.empty()) return "usage: x[/NFMT] LOC [N]";
    std::string_view where = arguments;
    uint64_t count = spec->count ? spec->count : 1;
    const size_t blank = arguments.find_last_of(" \t");
    if (blank != std::string_view::npos && !read_expression(arguments, map_name_value).expr) {
        const std::string_view last = arguments.substr(blank + 1);
        if (read_expression(arguments.substr(0, blank), map_name_value).expr) {
            std::optional<uint32_t> n = read_number(last);
            if (!n || *n == 0) return quoted(last) + " is not a count (a whole number from 1)";
            where = trimmed(arguments.substr(0, blank));
            count = *n;
        }
    }
    location place = parse_location(where);
    if (!place.error.empty()) return place.error;
    if (count > memory_words - place.address)
        return std::to_string(count) + " words from " + address_text(place.address) +
               " pass the end of the memory (" + std::to_string(memory_words - 1) + ")";
    for (uint32_t address = place.address; address < place.address + count; ++address) {
        if (spec->letter == 'i')
            print(instruction_line(address));
        else if (spec->letter)
            print(address_text(address) + ": " + formatted(mem[address], spec->letter));
        else
            print(memory_line(address, mem[address]));
    }
    return {};
}

// set [var] rN|pc|*ADDRESS = EXPR.
command_error set_command(std::string_view arguments) {
    arguments = trimmed(arguments);
    if (arguments.substr(0, 4) == "var " || arguments.substr(0, 4) == "var\t")
        arguments = trimmed(arguments.substr(4));
    // The assignment's '=', not part of ==, !=, <= or >=.
    size_t equals = std::string_view::npos;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != '=') continue;
        const bool joined =
            (i > 0 && std::string_view("=!<>").find(arguments[i - 1]) != std::string_view::npos) ||
            (i + 1 < arguments.size() && arguments[i + 1] == '=');
        if (!joined) {
            equals = i;
            break;
        }
    }
    if (equals == std::string_view::npos) return "usage: set rN|pc|*ADDRESS = EXPR";
    read_value target = expression_of(arguments.substr(0, equals));
    if (!target.expr) return target.error;
    read_value value = expression_of(arguments.substr(equals + 1));
    if (!value.expr) return value.error;
    command_error error;
    std::optional<uint32_t> now = value.expr->evaluate(error);
    if (!now) return error;
    switch (target.expr->form()) {
        case expression::shape::a_register:
            if (target.expr->register_number() == pc_register) {
                // The engines fetch from pc: it is always an address in memory.
                if (*now >= memory_words)
                    return "pc cannot be " + hex(*now) + ": it must be an address in the memory (0 to " +
                           std::to_string(memory_words - 1) + ")";
                pc = static_cast<int32_t>(*now);
            } else
                reg[target.expr->register_number()] = *now;
            return {};
        case expression::shape::memory_word: {
            std::optional<uint32_t> address = target.expr->word_address(error);
            if (!address) return error;
            if (*address >= memory_words)
                return quoted(trimmed(arguments.substr(0, equals))) + " is the word at " +
                       std::to_string(*address) + ", outside the memory (0 to " +
                       std::to_string(memory_words - 1) + ")";
            mem[*address] = *now;
            // As the console's own write: what was decoded from the word goes.
            memory_changed(*address, 1);
            rebase_watches();
            return {};
        }
        default:
            return quoted(trimmed(arguments.substr(0, equals))) +
                   " cannot be set: only a register, pc or *ADDRESS can";
    }
}

command_error display_command(std::string_view arguments) {
    command_error error;
    std::optional<format_spec> spec = take_format(arguments, "xducfati", error);
    if (!spec) return error;
    if (arguments.empty()) {
        show_displays();
        return {};
    }
    read_value value = expression_of(arguments);
    if (!value.expr) return value.error;
    displays.push_back({++last_display, spec->letter, std::move(*value.expr)});
    show(displays.back());
    return {};
}

command_error undisplay_command(std::string_view arguments) {
    const std::vector<std::string_view> words = words_of(arguments);
    if (words.empty()) {
        displays.clear();
        return {};
    }
    for (std::string_view word : words) {
        std::optional<uint32_t> n = read_number(word);
        auto found = displays.end();
        for (auto it = displays.begin(); it != displays.end(); ++it)
            if (n && it->number == static_cast<int>(*n)) found = it;
        if (found == displays.end()) return "no display numbered " + quoted(word);
        displays.erase(found);
    }
    return {};
}

command_error info_display(std::string_view) {
    if (displays.empty()) {
        print("No displays.");
        return {};
    }
    for (const display_entry& d : displays)
        print(std::to_string(d.number) + ": " + (d.format ? std::string("/") + d.format + " " : "") +
              d.expr.text());
    return {};
}

command_error registers_command(std::string_view) {
    print_registers();
    return {};
}

command_error statistics_command(std::string_view) {
    print_statistics();
    return {};
}

}  // namespace console
