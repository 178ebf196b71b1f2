// How a conversion ended, thrown by the fuzzer's finish().
#pragma once

#include <string>

struct scene_end {
    std::string fault;  // empty for a complete scene
    bool written;       // the output stream closed without an error
};
