// The program as the parser leaves it: typed expressions with their
// conversions made explicit, statements, and the symbols they name.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "compile/diagnostics.h"
#include "compile/types.h"

struct function_definition;

enum class storage_kind {
    object,     // a variable with static storage: global, static local, or string literal
    local,      // an automatic variable
    parameter,  // a function's parameter
    function,
    typedef_name,
    enum_constant,
};

enum class linkage { external, internal, none };

struct expression;

// A word of an initialised object: at `offset`, the value of `value`
// (a constant, or for static storage an address constant).
struct initial_word {
    int64_t offset;
    std::unique_ptr<expression> value;
};

struct symbol {
    std::string name;
    const type* object_type = nullptr;
    storage_kind kind = storage_kind::object;
    linkage link = linkage::none;
    source_position at;
    int unit = 0;                // the translation unit: 0 the program, then the library's
    bool defined = false;        // a function with a body, or an object with storage here
    bool tentative = false;      // an object declared at file scope without an initialiser
    bool address_taken = false;  // & applied, so it lives in memory
    bool initialised = false;
    bool referenced = false;
    int64_t value = 0;                  // an enum constant's
    std::vector<initial_word> initial;  // of an object with static storage
    std::string label;                  // in the assembly: assigned when the program is laid out
    int index = -1;                     // a local's or parameter's number in its function
};

enum class expression_kind {
    integer_constant,  // value
    float_constant,    // value: the float word
    string_literal,    // target: the array object holding it
    variable,          // target
    address_of,        // &a (also an array or function used as a pointer)
    dereference,       // *a
    member,            // a.m: offset in words from a, an lvalue of record type
    unary,             // op: - ~ !
    binary,            // op: + - * / % << >> & | ^ == != < > <= >=
    logical_and,
    logical_or,
    conditional,  // a ? b : c
    comma,
    assign,         // a = b
    compound,       // a op= b: op, the arithmetic in `operation_type`
    pre_increment,  // ++a / --a: step (scaled for pointers), negative to decrement
    post_increment,
    call,     // a(args)
    builtin,  // op: sqrtf sinf cosf atanf fabsf getchar putchar va_start
    convert,  // to `value_type` from a's type, as `conversion` says
};

enum class conversion_kind {
    same_bits,     // integer to integer, pointer to pointer or integer: the word unchanged
    to_bool,       // != 0
    int_to_float,  // signed integer to float (itof)
    unsigned_to_float,
    float_to_int,  // float to signed integer (ftoi)
    float_to_unsigned,
    to_void,
};

struct expression {
    expression_kind kind;
    const type* value_type;
    source_position at;
    std::string op;
    int64_t value = 0;  // constants; member offset; increment step
    symbol* target = nullptr;
    conversion_kind conversion = conversion_kind::same_bits;
    const type* operation_type = nullptr;  // compound assignment: the type the arithmetic is done in
    std::unique_ptr<expression> a, b, c;
    std::vector<std::unique_ptr<expression>> arguments;
    int depth = 0;  // of the tree below and with it, once measured (tree_depth)

    expression() = default;
    expression(const expression&) = delete;
    expression& operator=(const expression&) = delete;
    // Takes the tree apart without recursion: a chain of a million
    // additions goes without a million frames.
    ~expression();

    bool is_constant() const {
        return kind == expression_kind::integer_constant || kind == expression_kind::float_constant;
    }
};

using expression_ptr = std::unique_ptr<expression>;

// The depth of the tree at `root`, measured without recursion.
int tree_depth(expression& root);

enum class statement_kind {
    expression,
    compound,
    initialise,  // a local variable's initialiser: `local` and `initial`
    if_statement,
    while_loop,
    do_loop,
    for_loop,
    switch_statement,
    case_label,     // value; the statement after it in `body`
    default_label,  // the statement after it in `body`
    break_statement,
    continue_statement,
    return_statement,
    goto_statement,  // label
    labelled,        // label: body
    empty,
};

struct statement {
    statement_kind kind;
    source_position at;
    expression_ptr value;                           // expression, condition, return value, switch value
    expression_ptr init;                            // for: the first clause as an expression
    expression_ptr step;                            // for: the third clause
    std::unique_ptr<statement> body, otherwise;     // loops, if, labels, switch; else
    std::vector<std::unique_ptr<statement>> items;  // compound; for: a declaration clause
    int64_t case_value = 0;
    std::string label;
    symbol* local = nullptr;            // initialise
    std::vector<initial_word> initial;  // initialise: the words given; the rest are zero
    bool zero_rest = false;             // initialise: an aggregate, whose other words are 0
    // switch: its cases in order, and whether it has a default.
    std::vector<statement*> cases;
    statement* default_case = nullptr;
};

using statement_ptr = std::unique_ptr<statement>;

struct function_definition {
    symbol* function = nullptr;
    std::vector<symbol*> parameters;
    std::vector<symbol*> locals;  // parameters first, then every automatic variable
    statement_ptr body;
    bool uses_va_start = false;
    source_position end;  // of the closing brace
};

// One translation unit: the program's own source, or a source of the library.
struct translation_unit {
    int unit = 0;
    std::vector<symbol*> objects;  // with static storage, in order of definition
    std::vector<std::unique_ptr<function_definition>> functions;
    std::vector<symbol*> string_literals;
};

// Owns every symbol of a compilation.
class symbol_table {
public:
    symbol* add(symbol s) {
        symbols_.push_back(std::move(s));
        return &symbols_.back();
    }

private:
    std::deque<symbol> symbols_;
};
