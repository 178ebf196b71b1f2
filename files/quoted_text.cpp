#include "files/quoted_text.h"

#include <cstdio>

std::string quoted_text(std::string_view text, std::size_t most) {
    std::string shown = "'";
    for (char c : text.substr(0, most)) {
        if (c >= ' ' && c <= '~') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            shown += escaped;
        }
    }
    return shown + (text.size() > most ? "...'" : "'");
}
