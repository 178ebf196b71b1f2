// The parser's tokens, scopes and error recovery, and the entry point.
#include "compile/parser.h"

namespace {

// Deeper nesting than this (of parentheses, blocks, declarators; two levels
// for each parenthesis) is an error rather than a risk to the compiler's own
// stack.
constexpr int nesting_limit = 512;

const std::set<std::string> keywords = {
    "auto",     "break",  "case",   "char",           "const",    "continue",   "default",    "do",
    "double",   "else",   "enum",   "extern",         "float",    "for",        "goto",       "if",
    "inline",   "int",    "long",   "register",       "restrict", "return",     "short",      "signed",
    "sizeof",   "static", "struct", "switch",         "typedef",  "union",      "unsigned",   "void",
    "volatile", "while",  "_Bool",  "_Static_assert", "__inline", "__inline__", "__restrict",
};

}  // namespace

void parse_unit(const std::vector<token>& tokens, translation_unit& unit, type_table& types,
                symbol_table& symbols, diagnostics& errors) {
    parser p(tokens, unit, types, symbols, errors);
    p.parse();
}

parser::parser(const std::vector<token>& tokens, translation_unit& unit, type_table& types,
               symbol_table& symbols, diagnostics& errors)
    : tokens_(tokens), unit_(unit), types_(types), symbols_(symbols), errors_(errors) {}

void parser::parse() {
    open_scope();
    while (here().kind != token_kind::end && !errors_.at_limit()) {
        size_t start = pos_;
        try {
            external_declaration();
        } catch (const syntax_error&) {
            recover();
            if (pos_ == start) ++pos_;
        }
    }
    close_scope();
}

const token& parser::ahead(size_t n) const {
    size_t i = pos_ + n;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

bool parser::accept(const char* punctuator) {
    if (!at(punctuator)) return false;
    ++pos_;
    return true;
}

bool parser::accept_name(const char* keyword) {
    if (!at_name(keyword)) return false;
    ++pos_;
    return true;
}

void parser::expect(const char* punctuator) {
    if (accept(punctuator)) return;
    // A missing ';' is seen at the next token, but belongs after the last.
    if (std::string(punctuator) == ";" && pos_ > 0 && here().line_start) {
        const token& last = tokens_[pos_ - 1];
        source_position after = last.at;
        if (!last.macro) after.column += static_cast<int>(last.text.size());
        error(after, "expected ';' after '" + last.text + "'");
        throw syntax_error{};
    }
    fail(std::string("expected '") + punctuator + "'" +
         (here().kind == token_kind::end ? " at the end of the input" : " before '" + here().text + "'"));
}

std::string parser::expect_identifier() {
    if (here().kind != token_kind::identifier || is_keyword(here().text))
        fail(here().kind == token_kind::end ? "expected a name at the end of the input"
                                            : "expected a name before '" + here().text + "'");
    return tokens_[pos_++].text;
}

void parser::fail(const std::string& message) { fail_at(here(), message); }

void parser::fail_at(const token& t, const std::string& message) {
    error_at(t, message);
    throw syntax_error{};
}

void parser::error(source_position at, const std::string& message) { errors_.error(at, message); }

void parser::error_at(const token& t, const std::string& message) {
    errors_.error(t.at, message, t.macro_name());
}

void parser::warning(source_position at, const std::string& message) { errors_.warning(at, message); }

bool parser::is_keyword(const std::string& name) { return keywords.count(name) > 0; }

void parser::recover() {
    int depth = 0;
    while (here().kind != token_kind::end) {
        if (at("{") || at("(") || at("[")) {
            ++depth;
        } else if (at(")") || at("]")) {
            if (depth > 0) --depth;
        } else if (at("}")) {
            if (depth == 0) return;
            if (--depth == 0) {
                ++pos_;
                // A '}' that ends a definition or a block ends the damage too,
                // unless a ';' follows (struct { ... } name;).
                if (!at(";")) return;
            }
            continue;
        } else if (at(";") && depth == 0) {
            ++pos_;
            return;
        }
        ++pos_;
    }
}

symbol* parser::find_name(const std::string& name) const {
    for (size_t i = scopes_.size(); i-- > 0;) {
        auto it = scopes_[i].names.find(name);
        if (it != scopes_[i].names.end()) return it->second;
    }
    return nullptr;
}

const type* parser::find_tag(const std::string& name, bool innermost_only) const {
    for (size_t i = scopes_.size(); i-- > 0;) {
        auto it = scopes_[i].tags.find(name);
        if (it != scopes_[i].tags.end()) return it->second;
        if (innermost_only) break;
    }
    return nullptr;
}

bool parser::is_typedef_name(const token& t) const {
    if (t.kind != token_kind::identifier || is_keyword(t.text)) return false;
    symbol* s = find_name(t.text);
    return s && s->kind == storage_kind::typedef_name;
}

bool parser::starts_type_name(const token& t) const {
    static const std::set<std::string> type_words = {
        "void",  "char",   "short", "int",  "long",  "float",    "double",   "signed",     "unsigned",
        "_Bool", "struct", "union", "enum", "const", "volatile", "restrict", "__restrict",
    };
    if (t.kind != token_kind::identifier) return false;
    return type_words.count(t.text) > 0 || is_typedef_name(t);
}

parser::nesting_guard::nesting_guard(parser& owner) : p(owner) {
    if (++p.depth_ > nesting_limit) {
        --p.depth_;
        p.fail("nested more than " + std::to_string(nesting_limit) + " deep");
    }
}
