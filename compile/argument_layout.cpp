// The places of a call's arguments.
#include "compile/argument_layout.h"

#include "compile/target_registers.h"

int64_t argument_words(const type* t) {
    if (is_record(t) && size_of(t) <= 2) return size_of(t);
    return 1;
}

argument_layout lay_out_arguments(const std::vector<int64_t>& words, size_t named) {
    argument_layout layout;
    int64_t next_register = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        // Once an argument goes on the stack, those after it do too.
        if (i < named && next_register + words[i] <= target::argument_registers) {
            layout.places.push_back({true, next_register});
            next_register += words[i];
        } else {
            next_register = target::argument_registers;
            layout.places.push_back({false, layout.stack_words});
            layout.stack_words += words[i];
        }
    }
    return layout;
}
