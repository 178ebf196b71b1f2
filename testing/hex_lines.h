// The text that scenepack -h gives for raw output bytes, written independently
// of the program: one line of two upper-case hex digits per byte. The tests
// and the fuzz target of the scene converter compare with it.
#pragma once

#include <cstdio>
#include <string>

inline std::string hex_lines(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        char line[4];
        std::snprintf(line, sizeof line, "%02X\n", byte);
        text += line;
    }
    return text;
}
