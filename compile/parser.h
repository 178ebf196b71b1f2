// The parser: tokens in, a translation unit of typed expressions and
// statements out. It checks the program as it reads it (names, types,
// lvalues, constant expressions) and reports what is wrong at the token
// that shows it; it folds constant expressions as it builds them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "compile/diagnostics.h"
#include "compile/syntax_tree.h"
#include "compile/tokens.h"
#include "compile/types.h"

// The tokens of one preprocessed translation unit (ending with an end
// token), parsed into `unit`.
void parse_unit(const std::vector<token>& tokens, translation_unit& unit, type_table& types,
                symbol_table& symbols, diagnostics& errors);

// A syntax error: reported where it was found; the parser picks up again at
// the next statement or declaration.
struct syntax_error {};

class parser {
public:
    parser(const std::vector<token>& tokens, translation_unit& unit, type_table& types, symbol_table& symbols,
           diagnostics& errors);
    void parse();

private:
    // --- tokens (parser.cpp) ---
    const token& here() const { return tokens_[pos_]; }
    const token& ahead(size_t n) const;
    bool at(const char* punctuator) const { return here().is(punctuator); }
    bool at_name(const char* keyword) const { return here().is_name(keyword); }
    bool accept(const char* punctuator);
    bool accept_name(const char* keyword);
    void expect(const char* punctuator);
    std::string expect_identifier();
    [[noreturn]] void fail(const std::string& message);
    [[noreturn]] void fail_at(const token& t, const std::string& message);
    void error(source_position at, const std::string& message);
    void error_at(const token& t, const std::string& message);
    void warning(source_position at, const std::string& message);
    static bool is_keyword(const std::string& name);
    // Skips to the end of a statement or declaration after a syntax error.
    void recover();

    // --- scopes (parser.cpp) ---
    struct scope {
        std::map<std::string, symbol*> names;
        std::map<std::string, const type*> tags;  // struct, union and enum tags
    };
    void open_scope() { scopes_.emplace_back(); }
    void close_scope() { scopes_.pop_back(); }
    symbol* find_name(const std::string& name) const;
    const type* find_tag(const std::string& name, bool innermost_only) const;
    bool is_typedef_name(const token& t) const;
    bool starts_type_name(const token& t) const;
    struct nesting_guard {
        parser& p;
        explicit nesting_guard(parser& owner);
        ~nesting_guard() { --p.depth_; }
    };

    // --- declarations (parse_declarations.cpp) ---
    struct specifiers {
        const type* base = nullptr;
        enum { none, typedef_, extern_, static_, auto_, register_ } storage = none;
        bool is_inline = false;
        source_position at;
    };
    struct declarator {
        std::string name;
        source_position at;
        const type* declared_type = nullptr;
        std::vector<symbol*> parameters;  // of a function declarator, named
        bool has_parameter_scope = false;
    };
    bool at_declaration() const;
    specifiers declaration_specifiers();
    const type* record_specifier(bool is_union);
    const type* enum_specifier();
    void record_members(record_type* record);
    declarator parse_declarator(const type* base, bool abstract_allowed, bool name_required);
    const type* pointers(const type* base);
    const type* type_suffixes(const type* base, declarator* named);
    const type* function_parameters(const type* result, declarator* named);
    const type* type_name_parsed();
    int64_t constant_integer(const std::string& what);
    void external_declaration();
    void local_declaration(std::vector<statement_ptr>& out);
    symbol* declare_global(const specifiers& s, declarator& d);
    symbol* declare_local(const specifiers& s, declarator& d, std::vector<statement_ptr>& out);
    void function_definition_body(symbol* function, declarator& d);
    // Initialisers: the words of an object of type `t` from offset `base`.
    // An array's initialiser returns the number of its elements given.
    const type* initialised_object(const type* t, std::vector<initial_word>& words, bool static_storage);
    int64_t initialiser(const type* t, int64_t base, std::vector<initial_word>& words, bool static_storage,
                        bool top);
    int64_t braced_array(const type* t, int64_t base, std::vector<initial_word>& words, bool static_storage);
    void braced_record(const type* t, int64_t base, std::vector<initial_word>& words, bool static_storage);
    void elided(const type* t, int64_t base, std::vector<initial_word>& words, bool static_storage);
    void designated(const type* t, int64_t base, std::vector<initial_word>& words, bool static_storage,
                    int64_t* array_index);
    int64_t string_initialiser(const type* t, int64_t base, std::vector<initial_word>& words);
    bool at_string_for(const type* t) const;
    bool at_list_end() const;
    bool starts_record_value(const type* t);
    void scalar_initialiser(const type* t, int64_t base, std::vector<initial_word>& words,
                            bool static_storage);
    bool is_address_constant(const expression& e) const;

    // --- statements (parse_statements.cpp) ---
    // A loop's body: break and continue are allowed there, also when a
    // syntax error leaves it early.
    struct inside_loop {
        parser& p;
        explicit inside_loop(parser& owner) : p(owner) { ++p.loops_, ++p.breakables_; }
        ~inside_loop() { --p.loops_, --p.breakables_; }
    };
    statement_ptr parse_statement();
    statement_ptr statement_of_any_kind();
    statement_ptr compound_statement(bool new_scope);
    statement_ptr if_statement();
    statement_ptr while_statement();
    statement_ptr do_statement();
    statement_ptr for_statement();
    statement_ptr switch_statement();
    statement_ptr return_statement();
    expression_ptr condition(const char* what);

    // --- expressions (parse_expressions.cpp) ---
    expression_ptr parse_expression();
    expression_ptr measured(expression_ptr e);
    expression_ptr assignment_expression();
    expression_ptr conditional_expression();
    expression_ptr binary_expression(int above);
    expression_ptr cast_expression();
    expression_ptr unary_expression();
    expression_ptr postfix_expression();
    expression_ptr primary_expression();
    expression_ptr call(expression_ptr callee, const token& open);
    expression_ptr builtin_call(const std::string& name, const token& at);
    expression_ptr string_literal();
    expression_ptr number(const token& t);
    expression_ptr character_constant(const token& t);
    expression_ptr sizeof_expression(const token& at);

    // --- typing (expression_typing.cpp) ---
    expression_ptr node(expression_kind kind, const type* t, source_position at);
    expression_ptr integer_constant(int64_t value, const type* t, source_position at);
    expression_ptr float_constant(uint32_t word, source_position at);
    // An rvalue: arrays and functions become pointers, lvalues their values.
    expression_ptr decayed(expression_ptr e);
    expression_ptr converted(expression_ptr e, const type* to);
    // As an assignment converts: checks that the value may go into `to`.
    expression_ptr assigned(expression_ptr e, const type* to, const std::string& what);
    expression_ptr promoted(expression_ptr e);
    const type* common_type(const type* a, const type* b);
    expression_ptr truth_value(expression_ptr e, const std::string& what);
    bool is_lvalue(const expression& e) const;
    void require_modifiable(const expression& e, const std::string& what);
    bool is_null_pointer_constant(const expression& e) const;
    expression_ptr make_unary(const token& op, expression_ptr a);
    expression_ptr make_binary(const std::string& op, expression_ptr a, expression_ptr b, source_position at);
    expression_ptr make_arithmetic(const std::string& op, expression_ptr a, expression_ptr b,
                                   source_position at);
    expression_ptr make_comparison(const std::string& op, expression_ptr a, expression_ptr b,
                                   source_position at);
    expression_ptr make_logical(const std::string& op, expression_ptr a, expression_ptr b,
                                source_position at);
    expression_ptr make_conditional(expression_ptr c, expression_ptr a, expression_ptr b, source_position at);
    expression_ptr make_assignment(const std::string& op, expression_ptr a, expression_ptr b,
                                   source_position at);
    expression_ptr make_increment(bool prefix, bool up, expression_ptr a, source_position at);
    expression_ptr make_address(expression_ptr a, source_position at);
    expression_ptr make_dereference(expression_ptr a, source_position at);
    expression_ptr make_member(expression_ptr a, const std::string& name, bool arrow, source_position at);
    expression_ptr make_index(expression_ptr a, expression_ptr index, source_position at);
    expression_ptr scaled(expression_ptr index, const type* pointer, source_position at);
    expression_ptr folded(expression_ptr e);

    const std::vector<token>& tokens_;
    size_t pos_ = 0;
    translation_unit& unit_;
    type_table& types_;
    symbol_table& symbols_;
    diagnostics& errors_;
    std::vector<scope> scopes_;
    int depth_ = 0;
    int expression_level_ = 0;  // expressions being parsed, one inside another

    // The function being parsed.
    function_definition* function_ = nullptr;
    struct label_use {
        source_position defined, first_use;
        bool is_defined = false, is_used = false;
    };
    std::map<std::string, label_use> labels_;
    int loops_ = 0;                       // loops around the statement: continue
    int breakables_ = 0;                  // loops and switches around it: break
    std::vector<statement*> switches_;    // innermost last
    std::set<std::string> defined_here_;  // names defined in this unit, for redefinitions
    int string_count_ = 0;
};
