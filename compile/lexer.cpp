// The lexer: comments become blanks, a backslash at a line's end joins the
// next line, and the rest is split into the tokens of tokens.h.
#include "compile/lexer.h"

#include <cstring>

namespace {

bool is_identifier_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) { return is_identifier_start(c) || is_digit(c); }

// Longest first, so that the first match is the longest.
const char* const punctuators[] = {
    "...", "<<=", ">>=", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "*=", "/=",
    "%=",  "+=",  "-=",  "&=", "^=", "|=", "##", "#",  "[",  "]",  "(",  ")",  "{",  "}",  ".",  "&",
    "*",   "+",   "-",   "~",  "!",  "/",  "%",  "<",  ">",  "^",  "|",  "?",  ":",  ";",  "=",  ",",
};

// Reads a text with line splices removed, keeping each character's
// position in the original.
class reader {
public:
    reader(const std::string& text, source_position start) : text_(text), at_(start) { skip_splices(); }

    bool done() const { return index_ >= text_.size(); }
    char peek(size_t ahead = 0) const {
        size_t i = index_;
        for (size_t n = 0;; ++n) {
            if (i >= text_.size()) return '\0';
            if (n == ahead) return text_[i];
            i = after_splices(i + 1);
        }
    }
    source_position position() const { return at_; }
    char take() {
        char c = text_[index_];
        advance(1);
        skip_splices();
        return c;
    }

private:
    size_t splice_length(size_t i) const {
        if (i < text_.size() && text_[i] == '\\') {
            if (i + 1 < text_.size() && text_[i + 1] == '\n') return 2;
            if (i + 2 < text_.size() && text_[i + 1] == '\r' && text_[i + 2] == '\n') return 3;
        }
        return 0;
    }
    size_t after_splices(size_t i) const {
        while (size_t n = splice_length(i)) i += n;
        return i;
    }
    void advance(size_t n) {
        for (size_t k = 0; k < n; ++k) {
            if (text_[index_ + k] == '\n') {
                ++at_.line;
                at_.column = 1;
            } else {
                ++at_.column;
            }
        }
        index_ += n;
    }
    void skip_splices() {
        while (size_t n = splice_length(index_)) advance(n);
    }

    const std::string& text_;
    size_t index_ = 0;
    source_position at_;
};

class lexer {
public:
    lexer(const std::string& text, source_position start, diagnostics* errors)
        : in_(text, start), errors_(errors) {}

    std::vector<token> tokens() {
        std::vector<token> out;
        bool line_start = true, space = false;
        while (!in_.done()) {
            char c = in_.peek();
            if (c == '\n') {
                in_.take();
                line_start = true;
                space = false;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                in_.take();
                space = true;
                continue;
            }
            if (c == '/' && in_.peek(1) == '/') {
                while (!in_.done() && in_.peek() != '\n') in_.take();
                space = true;
                continue;
            }
            if (c == '/' && in_.peek(1) == '*') {
                skip_block_comment();
                space = true;
                continue;
            }
            token t = next();
            t.line_start = line_start;
            t.space_before = space;
            line_start = space = false;
            out.push_back(std::move(t));
        }
        return out;
    }

    source_position position() const { return in_.position(); }

private:
    void error(source_position at, const std::string& message) {
        if (errors_) errors_->error(at, message);
    }

    void skip_block_comment() {
        source_position start = in_.position();
        in_.take();
        in_.take();
        while (!in_.done()) {
            if (in_.peek() == '*' && in_.peek(1) == '/') {
                in_.take();
                in_.take();
                return;
            }
            in_.take();
        }
        error(start, "unterminated comment");
    }

    token next() {
        token t;
        t.at = in_.position();
        char c = in_.peek();
        if (is_identifier_start(c)) {
            t.kind = token_kind::identifier;
            while (is_identifier_char(in_.peek())) t.text += in_.take();
            // A prefix of a wide or UTF string or character is not one here.
            return t;
        }
        if (is_digit(c) || (c == '.' && is_digit(in_.peek(1)))) {
            t.kind = token_kind::number;
            t.text += in_.take();
            for (;;) {
                char d = in_.peek();
                if ((d == '+' || d == '-') && !t.text.empty() &&
                    std::strchr("eEpP", t.text.back()) != nullptr) {
                    t.text += in_.take();
                } else if (is_identifier_char(d) || d == '.') {
                    t.text += in_.take();
                } else {
                    break;
                }
            }
            return t;
        }
        if (c == '"' || c == '\'') {
            t.kind = c == '"' ? token_kind::string : token_kind::character;
            t.text += in_.take();
            for (;;) {
                char d = in_.peek();
                if (in_.done() || d == '\n') {
                    t.error = c == '"' ? "unterminated string" : "unterminated character constant";
                    t.text += c;
                    return t;
                }
                t.text += in_.take();
                if (d == '\\' && !in_.done() && in_.peek() != '\n') {
                    t.text += in_.take();
                } else if (d == c) {
                    return t;
                }
            }
        }
        for (const char* p : punctuators) {
            size_t n = std::strlen(p);
            bool match = true;
            for (size_t i = 0; i < n && match; ++i) match = in_.peek(i) == p[i];
            if (match) {
                t.kind = token_kind::punctuator;
                for (size_t i = 0; i < n; ++i) t.text += in_.take();
                return t;
            }
        }
        t.kind = token_kind::other;
        t.text += in_.take();
        return t;
    }

    reader in_;
    diagnostics* errors_;
};

}  // namespace

std::vector<token> lex_file(const source_texts& files, int file, diagnostics& errors) {
    lexer l(files.text(file), {file, 1, 1}, &errors);
    std::vector<token> tokens = l.tokens();
    token end;
    end.at = l.position();
    end.line_start = true;
    tokens.push_back(end);
    return tokens;
}

std::vector<token> lex_text(const std::string& text, source_position at) {
    lexer l(text, at, nullptr);
    std::vector<token> tokens = l.tokens();
    for (token& t : tokens) t.at = at;
    return tokens;
}
