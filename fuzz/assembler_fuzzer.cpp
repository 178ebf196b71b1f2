// The assembler on arbitrary source text. What assembles must give an image
// of its words and the prefix block, a symbol map that the map reader takes
// back, and must survive a round trip through the disassembler: every word,
// listed at its address and assembled again, comes back unchanged, and so
// does the whole image listed as source with its map. Errors must name a
// place. .include finds one file, inc.s, which defines a macro and a label.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assemble/assembler.h"
#include "disasm/disassembler.h"
#include "disasm/listing.h"
#include "isa/symbol_map.h"

namespace {

included_text virtual_file(const std::string& path) {
    included_text found;
    found.exists = path == "inc.s";
    found.text = ".macro twice r, v\n ADDI \\r, \\r, \\v\n ADDI \\r, \\r, \\v\n.endm\nshared: .word shared\n";
    return found;
}

void check_errors(const assembly& program) {
    if (!program.words.empty()) std::abort();  // a failed assembly has no words
    for (const assembly_error& e : program.errors) {
        if (e.line < 1 || e.column < 0 || e.message.empty() || e.file.empty()) std::abort();
        if (error_text(e).find(e.message) == std::string::npos) std::abort();
    }
}

void check_round_trip(const assembly& program) {
    std::string listed;
    for (std::size_t address = 0; address < program.words.size(); ++address)
        listed += disassemble(program.words[address], static_cast<std::int64_t>(address)) + '\n';
    const assembly again = assemble(listed);
    if (!again.errors.empty() || again.words != program.words) std::abort();
    // The whole image, its step-command block included, as disasm -s gives it.
    const std::string image = image_bytes(program);
    const assembly mapped =
        assemble(assembly_source(program.words, &program.map) +
                 prefix_directive(std::string_view(image).substr(image.size() - step_prefix_bytes)));
    if (!mapped.errors.empty() || image_bytes(mapped) != image) std::abort();
}

void check_map(const assembly& program) {
    const map_reading back = read_symbol_map(symbol_map_text(program.map));
    if (!back.error.empty() || back.map.symbols.size() != program.map.symbols.size() ||
        back.map.ranges.size() != program.map.ranges.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    assembly_options options;
    options.source_name = "fuzz.s";
    options.read_include = virtual_file;
    options.listing = true;
    const assembly program = assemble(std::string_view(reinterpret_cast<const char*>(data), size), options);
    if (!program.errors.empty()) {
        check_errors(program);
        return 0;
    }
    if (program.prefix.size() > step_prefix_bytes) std::abort();
    if (image_bytes(program).size() != program.words.size() * 4 + step_prefix_bytes) std::abort();
    check_map(program);
    // A long .space would make each run slow; short programs show the same faults.
    if (program.words.size() <= 4096) check_round_trip(program);
    return 0;
}
