// Splitting a file's text into preprocessing tokens.
#pragma once

#include <vector>

#include "compile/diagnostics.h"
#include "compile/tokens.h"

// The tokens of file `file` of `files`, ending with one of kind end. Errors
// (an unterminated comment, string or character constant) go to `errors`.
std::vector<token> lex_file(const source_texts& files, int file, diagnostics& errors);

// The tokens of `text` alone, as a pasted or stringized spelling gives
// them, all at position `at`; no end token.
std::vector<token> lex_text(const std::string& text, source_position at);
