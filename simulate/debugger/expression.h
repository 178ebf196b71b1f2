// The expressions of the debug console: wherever a command takes a location
// or a value (x, print, break, watch, set, display, until, a condition).
//
//   12  0x1F  'A'         numbers (decimal, hex) and characters ('\n', '\0')
//   loop  COUNT           labels and constants of the image's symbol map
//   r5  sp  lr  a1  pc    registers by number or by their ABI name (isa/abi.h),
//                         and pc; $r5, $sp, $pc the same, never a label
//   *EXPR                 the memory word at address EXPR
//   - ~ !                 negation, complement, logical not
//   * / %  + -  << >>     C's precedence; / % and >> are signed
//   < <= > >= == !=       signed comparisons: 1 or 0
//   & ^ |  && ||          bitwise, and logical (evaluated from the left,
//                         the right side only when it decides)
//   ( )
//
// A value is a 32-bit word and arithmetic wraps, as on the machine. An
// expression is read once, its names looked up then, and evaluated against
// the machine as it is whenever it is asked: a condition at every hit of
// its breakpoint, a display at every stop. Evaluating never recurses, and
// reading nests at most 64 parentheses or unary operators deep, so that no
// input can exhaust the stack.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a name of an expression stands for, if it is no register: a label's
// address or a constant's value; nullopt when the map has no such name
// (`error` then says why: no such label, or no map).
struct name_value {
    std::optional<int64_t> value;
    bool constant = false;
    std::string error;
};
using name_resolver = std::function<name_value(std::string_view name)>;

class expression {
public:
    // What it is as a whole.
    enum class shape {
        number,       // a number alone (12, 0x1F, 'A')
        label,        // a label of the map alone
        constant,     // a constant of the map alone
        a_register,   // a register or pc alone
        memory_word,  // *EXPR
        other,
    };

    // The value now; nullopt, with the reason in `error`, when it has none
    // (a division by zero, a word outside the memory).
    std::optional<uint32_t> evaluate(std::string& error) const;
    // For shape::memory_word: the address of the word, now.
    std::optional<uint32_t> word_address(std::string& error) const;
    // Whether it reads the machine (a register, pc, memory): its value can
    // change while the program runs.
    bool reads_machine() const { return reads_machine_; }
    shape form() const { return shape_; }
    // For shape::a_register: which (pc_register for pc).
    unsigned register_number() const { return program_.front().value; }
    const std::string& text() const { return text_; }

    enum class op : uint8_t {
        number,
        reg,
        program_counter,
        load,  // operands, and *
        negate,
        complement,
        logical_not,  // unary
        multiply,
        divide,
        remainder,
        add,
        subtract,
        shift_left,
        shift_right,
        less,
        less_equal,
        greater,
        greater_equal,
        equal,
        not_equal,
        bit_and,
        bit_xor,
        bit_or,  // binary
        and_jump,
        or_jump,
        truth,  // && and ||
    };
    struct step {
        op code;
        uint32_t value;  // a number, a register, a jump's target
    };

private:
    friend class expression_reader;
    std::optional<uint32_t> run(size_t steps, std::string& error) const;
    std::vector<step> program_;  // postfix
    std::string text_;
    bool reads_machine_ = false;
    shape shape_ = shape::other;
};

struct expression_reading {
    std::optional<expression> expr;
    std::string error;  // naming the part at fault, when expr is empty
};
expression_reading read_expression(std::string_view text, const name_resolver& names);

// The register that `name` names: r0 to r63 (R too), an ABI name, pc
// (pc_register); with or without a leading $.
constexpr unsigned pc_register = 64;
std::optional<unsigned> register_named(std::string_view name);
// "r5", "sp", "pc": as the console names a register it shows.
std::string register_name(unsigned r);

// A number of the console: decimal, 0x hex or a character ('A', '\n');
// nullopt for any other text. `too_big`, if given, says that the text was a
// number beyond 32 bits.
std::optional<uint32_t> read_number(std::string_view text, bool* too_big = nullptr);
