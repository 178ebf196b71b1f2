#include "imgdelta/pixel.h"

#include <algorithm>
#include <charconv>
#include <ostream>

std::int64_t max_error(const pixel& p, const pixel& q) {
    return std::max(
        {abs_difference(p.red, q.red), abs_difference(p.green, q.green), abs_difference(p.blue, q.blue)});
}

char* write_pixel_text(char* out, const pixel& p) {
    char* const end = out + pixel_text_max;
    out = std::to_chars(out, end, p.red).ptr;
    *out++ = ' ';
    out = std::to_chars(out, end, p.green).ptr;
    *out++ = ' ';
    return std::to_chars(out, end, p.blue).ptr;
}

std::ostream& operator<<(std::ostream& out, const pixel& p) {
    char text[pixel_text_max];
    return out.write(text, write_pixel_text(text, p) - text);
}
