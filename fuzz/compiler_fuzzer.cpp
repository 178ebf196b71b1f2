// The C compiler on arbitrary source text. What compiles must assemble:
// the compiler writes the assembler's input, and a program that the
// assembler refuses (but for one larger than the memory) is the compiler's
// fault. Errors must name a place. #include finds one file, inc.h, which
// defines a macro and a function.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assemble/assembler.h"
#include "assemble/source_files.h"
#include "compile/compiler.h"

namespace {

included_text virtual_file(const std::string& path) {
    included_text found;
    found.exists = path == "inc.h";
    found.text = "#define TWICE(x) ((x) + (x))\nstatic int helper(int a) { return TWICE(a) * 3; }\n";
    found.identity = path;
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    compile_options options;
    options.source_name = "prog.c";
    options.read_include = virtual_file;
    const compilation c = compile_c(std::string_view(reinterpret_cast<const char*>(data), size), options);
    for (const assembly_error& e : c.errors) {
        if (e.file.empty() || e.line < 1 || e.column < 0 || e.message.empty()) std::abort();
        if (error_text(e).find(e.message) == std::string::npos) std::abort();
    }
    if (!c.errors.empty()) {
        if (!c.assembly.empty()) std::abort();
        return 0;
    }
    assembly_options a;
    a.source_name = "prog.s";
    a.standard_directories = standard_include_directories();
    const assembly program = assemble(c.assembly, a);
    for (const assembly_error& e : program.errors)
        if (e.message.rfind("program exceeds the memory", 0) != 0) std::abort();
    return 0;
}
