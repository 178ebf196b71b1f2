// The assembler's two passes and the state they share. The first reads every
// line (following .include and expanding macros as it goes), gives each label
// its address and each statement its size; the second computes every word,
// once every label is known.
//
//   assembler.cpp    the passes in order, errors and where lines come from
//   first_pass.cpp   lines, instructions, pseudo-instructions, macro uses
//   directives.cpp   the directives
//   symbols.cpp      labels and constants, and the values of expressions
//   second_pass.cpp  the words, the symbol map and the listing
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assemble/assembler.h"
#include "assemble/expression.h"
#include "assemble/macros.h"
#include "assemble/pseudo_instructions.h"
#include "assemble/source_line.h"
#include "isa/instruction_set.h"

// One line as read: of a file, or of a macro's expansion.
struct line_record {
    int file;  // into files_
    int number;
    std::string_view text;
    int context;  // into contexts_, -1 at the top
};

// Where a line came from: an .include or a macro's use.
struct context_record {
    std::string note;  // "included from prog.s:3"
    int parent;
    bool macro;
    int line;  // the line that included the file or used the macro
};

struct file_record {
    std::string name;
    std::string identity;
    std::string_view text;  // as read, for the stamp of the symbol map's source entry
};

// A source line that .loc names for the words that follow it.
struct loc_record {
    std::string file;  // as the map names it: beside the file that holds the .loc
    int line;
};

enum class piece {
    encoded,      // `word` is known since the first pass
    instruction,  // `form` and its operands
    word,         // the value of operands[0]
    fill,         // `count` words of the value of operands[0], or of 0
    load,         // part `part` of LI register `word`, operands[0] a value known only now
};

// What one line places: a word, or `count` words of a fill.
struct statement {
    int line;
    uint32_t address;
    uint32_t dot;  // the value of `.`
    piece kind;
    std::string_view at;  // the mnemonic, for errors of the whole statement
    bool data = false;    // placed by a data directive, of this kind:
    data_kind range = data_kind::word;
    const instruction_form* form = nullptr;
    std::vector<std::string_view> operands;
    uint32_t count = 1;
    uint32_t word = 0;
    unsigned part = 0;
    int bias = 0;  // added to the value of a cimm operand (BGTI's cimm + 1)
    int loc = -1;  // the .loc in force where it stands, into locs_
};

struct symbol {
    std::string name;
    bool constant = false;
    symbol_kind kind = symbol_kind::code;
    int line = 0;
    int64_t value = 0;
    enum { pending, evaluating, done, failed } state = done;
    std::string_view expression;  // of a constant
    uint32_t dot = 0;             // `.` where a constant is defined
    bool local = false;           // a numeric label (1:), in neither the map nor the listing's table
    unsigned tried = 0;           // the round of evaluate_constant that left it pending
};

// A definition of a numeric local label: its line and its symbol.
struct local_definition {
    int line;
    size_t symbol;
};

// An open .if, .ifdef or .ifndef.
struct condition {
    int line;     // of the .if
    bool active;  // the lines are assembled now
    bool taken;   // a branch of it has been assembled (or is)
    bool else_seen;
    bool outer_active;  // the block it stands in is assembled
    int else_line = 0;
};

struct error_record {
    int line;
    int column;
    std::string message;
};

class assembler {
public:
    assembler(std::string_view source, const assembly_options& options);
    assembly result() &&;

private:
    // Includes and macro expansions inside one another, at most; and the
    // most lines that macros may expand to in all, a bound for macros that
    // use themselves.
    static constexpr size_t deepest_nesting = 64;
    static constexpr size_t most_expanded_lines = size_t{1} << 20;
    // Errors reported, at most: after as many the rest is more of the same
    // (a macro that goes wrong in every use), and the assembly stops.
    static constexpr size_t most_errors = 1000;

    // ---- Errors and places (assembler.cpp)

    // 1-based column of a part of the line, 0 if the part is not in it.
    int column_of(int line, std::string_view part) const;
    void error(int line, std::string_view at, std::string message);
    void record(error_record e);
    // The error of an expression `text` that failed, unless it was reported
    // where it arose.
    void error_at(int line, std::string_view text, const evaluation& failed);
    assembly_error full_error(const error_record& e) const;
    // "prog.s:3".
    std::string place_of(int line) const;
    // "on line 3" when `line` is in the file of `beside`, else "at prog.s:3".
    std::string where(int line, int beside) const;
    bool in_range(int line, std::string_view at, int64_t v, int64_t low, int64_t high,
                  const std::string& what);

    // ---- The first pass (first_pass.cpp)

    // Lines are read one at a time, and a line that includes a file or uses a
    // macro reads those lines before the next; a definition never spans them.
    void read_text(int file, std::string_view text, int context);
    // A definition left open at the end of the file or expansion it began in.
    void close_definition();
    void read_line(int line);
    // Gives the statement its address and its words; the labels before it
    // take its kind. A program too long for the memory is reported once.
    void place(statement s);
    statement at_line(int line, piece kind, std::string_view at) const;
    // A word for an instruction that could not be read, so that what follows
    // keeps its address and no error follows from a shifted label.
    void place_stand_in(int line, std::string_view at);
    void instruction(int line, const source_line& parts, const instruction_form& form);
    void pseudo_instruction_line(int line, const source_line& parts, const pseudo_instruction& pseudo);
    void register_list_line(int line, const source_line& parts, const pseudo_instruction& pseudo);
    void load_immediate_line(int line, const source_line& parts, bool float_value);
    void expand(int line, const source_line& parts, const macro& m);
    void keep_in_definition(int line, const source_line& parts);

    // ---- Conditional assembly and messages (conditions.cpp)

    // True if the line is .if, .ifdef, .ifndef, .elif, .else or .endif, which
    // it then handles, whether its block is assembled or not.
    bool conditional_directive(int line, const source_line& parts);
    bool condition_holds(int line, const source_line& parts, const std::string& name);
    // Lines in a block whose condition does not hold are skipped.
    bool skipping() const;
    // The conditions left open at the end of a file or expansion, opened
    // after the first `open_before`.
    void close_conditions(size_t open_before);
    // .error and .warning.
    void message_directive(int line, const source_line& parts);

    // ---- Directives (directives.cpp)

    void directive(int line, const source_line& parts);
    // The bytes of the double-quoted string `text`, or nullopt after
    // reporting what is wrong with it.
    std::optional<std::string> string_operand(int line, std::string_view text);
    // True if the directive has from `least` to `most` operands.
    bool operand_count(int line, const source_line& parts, size_t least, size_t most);
    void word_directive(int line, const source_line& parts);
    void float_directive(int line, const source_line& parts);
    void ascii_directive(int line, const source_line& parts);
    void place_data(int line, std::string_view at, data_kind kind, uint32_t word);
    // `count` words of the value of `value_text` (or of 0), as data.
    void fill(int line, std::string_view at, int64_t count, std::string_view value_text = {});
    void space_directive(int line, const source_line& parts);
    void align_directive(int line, const source_line& parts);
    void org_directive(int line, const source_line& parts);
    void equ_directive(int line, const source_line& parts);
    void include_directive(int line, const source_line& parts);
    void read_included(int line, std::string_view at, const std::string& path, included_text found);
    void macro_directive(int line, const source_line& parts);
    void endm_directive(int line, const source_line& parts);
    void prefix_directive(int line, const source_line& parts);
    void loc_directive(int line, const source_line& parts);

    // ---- Symbols and values (symbols.cpp)

    // The symbol of a new name, or null after reporting a clash.
    symbol* new_symbol(int line, std::string_view name, bool constant);
    void define_label(int line, std::string_view name);
    void define_constant(int line, std::string_view name, std::string_view expression);
    // Evaluates a constant that has no value yet: in the first pass with
    // what is known so far (it may stay pending), in the second for good.
    void evaluate_constant(size_t index, bool final);
    // What a name stands for: in the first pass, unknown until it has a
    // value; in the second, every name must have one.
    name_lookup lookup(bool final, int line);
    // The symbol that the reference `1b` or `1f` on `line` names; nullopt
    // with `error` set when there is none (or, for `1f` in the first pass,
    // none yet, with `error` empty).
    std::optional<size_t> local_label(std::string_view reference, int line, bool final,
                                      std::string& error) const;
    // A value the first pass needs (a size, an address): known from what
    // stands before it.
    std::optional<int64_t> first_pass_value(int line, std::string_view text, const std::string& what);
    // A value of the second pass.
    std::optional<int64_t> value(const statement& s, std::string_view text);

    // ---- The second pass (second_pass.cpp)

    void second_pass();
    uint32_t word_of(const statement& s);
    uint32_t data_value(const statement& s, std::string_view text, const char* what);
    uint32_t encode(const statement& s);
    // The bits one operand contributes to the word; 0 after an error.
    uint32_t field(const statement& s, operand kind, std::string_view text);
    unsigned reg(int line, std::string_view text);
    uint32_t immediate(const statement& s, std::string_view text);
    void make_map();
    // The map's source and line entries: where each word came from.
    void make_line_map();
    void make_listing();

    const assembly_options& options_;
    const uint32_t max_words_;
    std::vector<file_record> files_;
    std::deque<std::string> texts_;  // included files and expanded lines; lines_ look into them
    std::vector<line_record> lines_;
    std::vector<context_record> contexts_;
    std::vector<int> reading_;  // the files being read, outermost first
    size_t expansion_depth_ = 0;
    unsigned expansions_ = 0;
    size_t expanded_lines_ = 0;
    size_t included_bytes_ = 0;
    std::map<std::string, macro> macros_;
    std::optional<macro> defining_;  // the macro whose body is being read
    std::vector<symbol> symbols_;
    std::unordered_map<std::string, size_t> symbol_index_;
    std::unordered_map<std::string, std::vector<local_definition>> local_labels_;  // by number, in order
    // evaluate_constant's state: its round, whether it is at work, and the
    // constant that the evaluation under way waits for.
    unsigned round_ = 0;
    bool resolving_ = false;
    std::optional<size_t> needed_;
    std::vector<size_t> pending_labels_;  // labels waiting for the statement they name
    std::vector<statement> statements_;
    uint32_t address_ = 0;
    bool too_long_ = false;
    int prefix_line_ = -1;
    std::vector<loc_record> locs_;
    int loc_ = -1;                      // the .loc in force in the file being read, or -1
    std::vector<uint32_t> load_words_;  // of the LI whose parts are being placed
    std::vector<condition> conditions_;
    size_t condition_floor_ = 0;  // conditions of the enclosing files and expansions
    std::vector<error_record> errors_;
    std::vector<error_record> warnings_;
    std::optional<error_record> stopped_;  // where the assembly stopped, after most_errors
    assembly out_;
};

// A numeric local label, "1", and a reference to one, "1b" or "1f".
bool is_local_label(std::string_view name);
bool is_local_reference(std::string_view name);

// Texts of messages, shared by the passes.
std::string in_quotes(std::string_view text);
std::string lower_case(std::string_view text);
std::string plural(size_t n, const char* word);
