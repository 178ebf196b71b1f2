// The words and decimal numbers of a text picture format, taken one by one
// from a byte stream. Any whitespace separates them; the line structure means
// nothing except that a header comment ends with its line. A zero byte ends
// the text: no word or number holds one, and /dev/zero is not read for ever.
#pragma once

#include <string_view>

#include "imgdelta/byte_stream.h"

class text_tokens {
public:
    explicit text_tokens(byte_stream& in) : in_(in) {}

    // Whether the next whitespace-delimited word is `word`; reads no further
    // than the first byte that differs.
    bool word_is(std::string_view word);

    // The next decimal int, with an optional sign. Fails at the end, on a
    // word that is no number and on a number outside the int range; reading
    // stops where it fails. A number ends at the first byte that is no digit.
    bool number(int& value);

    // The next decimal int among a header's words, where a "#" starts a
    // comment that runs to the end of its line.
    bool header_number(int& value);

private:
    int peek() {
        const int c = in_.peek();
        return c == 0 ? -1 : c;
    }
    void skip_space();

    byte_stream& in_;
};
