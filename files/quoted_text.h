// Bytes of a file as a message shows them: in single quotes, at most `most`
// of them, printable ASCII as it is and every other byte as \xHH, so that
// a garbage line cannot garble the terminal; "..." marks a cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string quoted_text(std::string_view text, std::size_t most = 40);
