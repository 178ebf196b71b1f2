#include "testing/pinned.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/output_file.h"

std::string pinned_text(const std::string& path, const std::string& actual) {
    if (std::getenv("UPDATE_PINNED")) {
        output_file(path, {}).write(actual);
        return actual;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
