// The words and decimal numbers of a netpbm header and of plain pixels, taken
// one by one from a byte stream. Any whitespace separates them; the line
// structure means nothing except that a header comment ends with its line
// (at LF or CR). A zero byte ends the text: no word or number holds one, and
// /dev/zero is not read for ever.
#pragma once

#include <cstddef>
#include <string>

#include "imgdelta/byte_stream.h"

class text_tokens {
public:
    explicit text_tokens(byte_stream& in) : in_(in) {}

    // The digit of the magic word "P1" to "P7" that comes next, or 0 for
    // any other word; reads no further than the first byte that differs. A
    // comment may touch the word.
    char magic();

    // The next decimal int, with an optional sign. Fails at the end, on a
    // word that is no number and on a number outside the int range; reading
    // stops where it fails. A number ends at the first byte that is no digit.
    bool number(int& value);

    // The next decimal int among a header's words, where a "#" starts a
    // comment that runs to the end of its line and may touch a number.
    bool header_number(int& value);

    // Takes the one byte that ends a header, a blank or a line end, or a
    // comment up to and with the end of its line; false when neither comes.
    bool header_end();

    // The next plain bit, "0" or "1", which need no blank between them.
    bool bit(int& value);

    // The rest of the line up to its LF, which is taken too; false at the
    // end of the text or for a line longer than `longest` bytes.
    bool line(std::string& text, std::size_t longest);

private:
    int peek() {
        const int c = in_.peek();
        return c == 0 ? -1 : c;
    }
    void skip_space();
    void skip_comment();

    byte_stream& in_;
};
