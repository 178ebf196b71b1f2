// compile [OPTION]... SOURCE -o OUTPUT
//
// Compiles C into assembly for `assemble` (OUTPUT ending in .s, or -S), or
// on into a program image with its symbol map beside it.
#include <getopt.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assemble/assembler.h"
#include "assemble/source_files.h"
#include "cli/usage.h"
#include "compile/compiler.h"
#include "files/output_file.h"
#include "isa/symbol_map.h"

namespace {

const char usage_line[] = "usage: compile [OPTION]... SOURCE -o OUTPUT\n";

const char help[] =
    "Compiles the C program SOURCE ('-' for standard input) for the processor:\n"
    "into assembly for assemble when OUTPUT ends in .s (or with -S), else on into\n"
    "the program image OUTPUT, with its symbol map beside it (OUTPUT.map).\n"
    "\n"
    "  -o, --output OUTPUT       the assembly or the image to write\n"
    "  -S, --assembly            write assembly, whatever OUTPUT's name\n"
    "  -I, --include-dir DIR     look for #include files in DIR too, after the folder\n"
    "                            of the including file\n"
    "  -D, --define NAME[=VALUE] define the macro NAME as VALUE (1 without it)\n"
    "      --map MAP             write the image's symbol map to MAP instead\n"
    "      --no-map              write no symbol map\n"
    "      --depfile FILE        write the files that OUTPUT depends on, as a make rule\n"
    "  -h, --help                show this help\n"
    "      --version             show the version\n";

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "compile: " << message << '\n';
    std::exit(1);
}

[[noreturn]] void usage_error(const std::string& what) { ::usage_error("compile", what, 2); }

struct options {
    std::string source, output, depfile;
    std::optional<std::string> map;
    bool write_map = true;
    bool assembly = false;
    std::vector<std::string> include_directories, definitions;
};

options parse_arguments(int argc, char** argv) {
    enum { map = 256, no_map, depfile, version };
    const option long_options[] = {
        {"output", required_argument, nullptr, 'o'},      {"assembly", no_argument, nullptr, 'S'},
        {"include-dir", required_argument, nullptr, 'I'}, {"define", required_argument, nullptr, 'D'},
        {"map", required_argument, nullptr, map},         {"no-map", no_argument, nullptr, no_map},
        {"depfile", required_argument, nullptr, depfile}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, version},       {nullptr, 0, nullptr, 0},
    };
    options o;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":o:SI:D:h", long_options, nullptr)) != -1;) {
        switch (c) {
            case 'o': o.output = optarg; break;
            case 'S': o.assembly = true; break;
            case 'I': o.include_directories.emplace_back(optarg); break;
            case 'D': o.definitions.emplace_back(optarg); break;
            case map: o.map = optarg; break;
            case no_map: o.write_map = false; break;
            case depfile: o.depfile = optarg; break;
            case 'h': print_help("compile", std::string(usage_line) + '\n' + help);
            case version: print_version("compile");
            default: usage_error(option_error(c, argv, long_options));
        }
    }
    if (optind == argc) usage_error("missing file operand");
    if (optind + 1 < argc) usage_error(std::string("extra operand '") + argv[optind + 1] + "'");
    o.source = argv[optind];
    if (o.output.empty()) usage_error("missing the output: -o OUTPUT");
    for (const std::string& d : o.definitions)
        if (d.empty() || d[0] == '=' || d.find('\n') != std::string::npos)
            usage_error("bad definition '-D " + d + "'");
    if (o.output.size() >= 2 && o.output.compare(o.output.size() - 2, 2, ".s") == 0) o.assembly = true;
    if (o.map && !o.write_map) usage_error("--map and --no-map exclude each other");
    if (o.assembly && o.map) usage_error("--map is for an image, not assembly");
    return o;
}

struct output {
    std::string role;
    std::unique_ptr<output_file> file;
    std::string bytes;
};

std::string make_rule(const std::string& target, const std::string& source,
                      const std::vector<std::string>& included) {
    auto escaped = [](const std::string& name) {
        std::string text;
        for (char c : name) text += c == ' ' ? "\\ " : c == '$' ? "$$" : c == '#' ? "\\#" : std::string(1, c);
        return text;
    };
    std::string rule = escaped(target) + ": " + escaped(source);
    for (const auto& name : included) rule += " " + escaped(name);
    return rule + "\n";
}

int compile_file(const options& o) {
    const std::string path = o.source == "-" ? "/dev/stdin" : o.source;
    source_file source(path);
    const std::vector<input_file> inputs = {{"source file", path, source.status()}};
    std::vector<output> outputs;
    outputs.push_back(
        {o.assembly ? "assembly" : "image", std::make_unique<output_file>(o.output, inputs), ""});
    if (!o.assembly && o.write_map && (o.map || !outputs[0].file->in_place()))
        outputs.push_back(
            {"symbol map", std::make_unique<output_file>(o.map.value_or(map_path(o.output)), inputs), ""});
    if (!o.depfile.empty())
        outputs.push_back({"dependency file", std::make_unique<output_file>(o.depfile, inputs), ""});

    compile_options settings;
    settings.source_name = o.source == "-" ? "<stdin>" : o.source;
    settings.include_directories = o.include_directories;
    settings.definitions = o.definitions;
    compilation c = compile_c(source.read(), settings);
    for (const auto& w : c.warnings) std::cerr << error_text(w);
    for (const auto& e : c.errors) std::cerr << error_text(e);
    if (!c.errors.empty()) return 1;
    for (const auto& name : c.included) {
        struct stat status;
        if (stat(name.c_str(), &status) != 0) continue;
        for (const auto& out : outputs) out.file->refuse({"included file", name, status});
    }

    if (o.assembly) {
        outputs[0].bytes = std::move(c.assembly);
    } else {
        assembly_options a;
        a.source_name = o.output + " (compiled from " + settings.source_name + ")";
        a.standard_directories = standard_include_directories();
        a.own_lines = false;  // the map names the C source's lines, from .loc
        assembly program = assemble(c.assembly, a);
        if (!program.errors.empty()) {
            std::cerr << "compile: the compiled program does not assemble:\n";
            for (const auto& e : program.errors) std::cerr << error_text(e);
            return 1;
        }
        outputs[0].bytes = image_bytes(program);
        program.map.image = stamp_of(outputs[0].bytes);
        for (auto& out : outputs)
            if (out.role == "symbol map") {
                relate_source_paths(program.map, out.file->target());
                out.bytes = symbol_map_text(program.map);
            }
    }
    for (auto& out : outputs) {
        if (out.role == "dependency file") out.bytes = make_rule(o.output, o.source, c.included);
        out.file->append(out.bytes.data(), out.bytes.size());
    }
    // The main output last: a map that cannot be put in place leaves the old image with its old map.
    for (size_t i = outputs.size(); i-- > 0;) outputs[i].file->commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const options o = parse_arguments(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return compile_file(o);
    } catch (const std::runtime_error& error) {
        fail(error.what());
    }
}
