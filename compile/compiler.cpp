// The compiler's passes over one program: preprocess and parse the
// program and the C library, link them, and write the assembly.
#include "compile/compiler.h"

#include <map>

#include "compile/diagnostics.h"
#include "compile/parser.h"
#include "compile/preprocessor.h"
#include "compile/program_linking.h"
#include "compile/program_text.h"

namespace {

// The C library's functions that are single instructions.
const std::set<std::string> instruction_builtins = {"sqrtf", "sinf", "cosf", "atanf", "fabsf",   "sqrt",
                                                    "sin",   "cos",  "atan", "fabs",  "getchar", "putchar"};

const std::map<std::string, std::string>& header_texts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> m;
        for (const library_file& f : library_headers()) m[f.name] = f.text;
        return m;
    }();
    return texts;
}

// The labels that the assembly library defines, which no C name may take,
// and its length in words.
struct assembly_library {
    std::set<std::string> labels;
    int64_t words = 0;
};

const assembly_library& assembly_library_of_this_build() {
    static const assembly_library library = [] {
        assembly_library l;
        assembly_options o;
        o.source_name = "<library labels>";
        o.standard_directories = standard_include_directories();
        assembly a = assemble(".include \"stdlib.s\"\n", o);
        for (const map_symbol& s : a.map.symbols) l.labels.insert(s.name);
        l.words = static_cast<int64_t>(a.words.size());
        return l;
    }();
    return library;
}

}  // namespace

compilation compile_c(std::string_view source, const compile_options& options) {
    compilation result;
    source_texts files;
    diagnostics errors(files);
    type_table types;
    symbol_table symbols;
    std::vector<translation_unit> units(1 + library_sources().size());

    int main_file =
        files.add(options.source_name.empty() ? "<stdin>" : options.source_name, std::string(source));
    preprocessor_options program_options;
    program_options.include_directories = options.include_directories;
    program_options.definitions = options.definitions;
    program_options.read_include = options.read_include;
    program_options.library_headers = &header_texts();
    std::vector<token> tokens = preprocess(files, main_file, program_options, errors);
    units[0].unit = 0;
    if (!errors.at_limit()) parse_unit(tokens, units[0], types, symbols, errors);
    for (size_t i = 0; i < files.size(); ++i)
        if (files.included_from(static_cast<int>(i)).file >= 0 &&
            files.name(static_cast<int>(i)).front() != '<')
            result.included.push_back(files.name(static_cast<int>(i)));

    preprocessor_options library_options;
    library_options.library_headers = &header_texts();
    library_options.read_include = [](const std::string&) { return included_text{}; };
    for (size_t k = 0; k < library_sources().size() && !errors.failed(); ++k) {
        const library_file& f = library_sources()[k];
        int file = files.add(std::string("<") + f.name + ">", f.text);
        std::vector<token> library_tokens = preprocess(files, file, library_options, errors);
        units[k + 1].unit = static_cast<int>(k + 1);
        parse_unit(library_tokens, units[k + 1], types, symbols, errors);
    }

    if (!errors.failed()) {
        std::set<std::string> outside = start_up_labels();
        const assembly_library& library = assembly_library_of_this_build();
        outside.insert(library.labels.begin(), library.labels.end());
        std::set<std::string> builtins = builtins_in_use(units, instruction_builtins);
        linked_program program = link_units(units, outside, builtins, errors);
        // The data alone may already be more than the memory holds.
        int64_t words = 0;
        const symbol* largest = nullptr;
        for (const symbol* o : program.objects) {
            words += size_of(o->object_type);
            if (!largest || size_of(o->object_type) > size_of(largest->object_type)) largest = o;
        }
        if (largest && words > static_cast<int64_t>(max_program_words))
            errors.error(largest->at, "the program's data, " + std::to_string(words) +
                                          " words, does not fit in the memory (" +
                                          std::to_string(max_program_words) +
                                          " words for the program and its data)");
        if (!errors.failed()) result.assembly = program_assembly(program, files, builtins, library.words);
    }
    result.errors = errors.errors();
    result.warnings = errors.warnings();
    return result;
}
