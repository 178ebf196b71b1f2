// The tokens of C source, as the lexer makes them and the preprocessor
// passes them on to the parser.
#pragma once

#include <string>

#include "compile/diagnostics.h"

enum class token_kind {
    identifier,  // keywords too: the parser tells them apart
    number,      // a preprocessing number: 12, 0x1F, 1.5e3f, 3u
    character,   // 'a', with its quotes
    string,      // "text", with its quotes
    punctuator,  // + ++ += ... ## and the rest
    other,       // a character that starts no token (@, `, a stray quote)
    end,         // after the last token
};

struct token {
    token_kind kind = token_kind::end;
    std::string text;  // the spelling
    source_position at;
    bool line_start = false;    // the first token of a line
    bool space_before = false;  // blanks or a comment before it on its line
    // The preprocessor's: the macros whose expansion made this token, which
    // may not expand again in it (an index of its hide-set table), and the
    // outermost macro whose use it comes from, for errors.
    int hidden = 0;
    const std::string* macro = nullptr;
    // What is wrong with the spelling (an unterminated string), reported if
    // the token is not in a group that a conditional skips.
    const char* error = nullptr;

    bool is(const char* spelling) const { return kind == token_kind::punctuator && text == spelling; }
    bool is_name(const char* name) const { return kind == token_kind::identifier && text == name; }
    std::string macro_name() const { return macro ? *macro : ""; }
};
