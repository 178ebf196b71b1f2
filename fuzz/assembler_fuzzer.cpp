// The assembler on arbitrary source text. What assembles must give an image
// of its words and the prefix block, and must survive a round trip through
// the disassembler: every word, listed at its address and assembled again,
// comes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assemble/assembler.h"
#include "disasm/disassembler.h"

namespace {

void check_errors(const assembly& program) {
    if (!program.words.empty()) std::abort();  // a failed assembly has no words
    for (std::size_t i = 0; i < program.errors.size(); ++i) {
        if (program.errors[i].line < 1 || program.errors[i].message.empty()) std::abort();
        if (i > 0 && program.errors[i].line < program.errors[i - 1].line) std::abort();
    }
}

void check_round_trip(const assembly& program) {
    std::string listed;
    for (std::size_t address = 0; address < program.words.size(); ++address)
        listed += disassemble(program.words[address], static_cast<std::int64_t>(address)) + '\n';
    const assembly again = assemble(listed);
    if (!again.errors.empty() || again.words != program.words) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const assembly program = assemble(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!program.errors.empty()) {
        check_errors(program);
        return 0;
    }
    if (program.prefix.size() > max_prefix_text) std::abort();
    if (image_bytes(program).size() != program.words.size() * 4 + step_prefix_bytes) std::abort();
    // A long .space would make each run slow; short programs show the same faults.
    if (program.words.size() <= 4096) check_round_trip(program);
    return 0;
}
