// assemble SOURCE -o IMAGE [-l LISTING] [--map MAP | --no-map] [-I DIR] [-D NAME[=VALUE]]
//          [--depfile FILE] [--no-prefix] [--listing-command CMD]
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
#include "files/output_file.h"
#include "isa/symbol_map.h"

namespace {

const char usage[] =
    "usage: assemble SOURCE -o IMAGE [-l LISTING] [--map MAP | --no-map] [-I DIR] [-D NAME[=VALUE]]\n"
    "                [--depfile FILE] [--no-prefix] [--listing-command CMD]\n";

const char help[] =
    "Assembles SOURCE into the program image IMAGE, with its symbol map beside it\n"
    "(IMAGE.map).\n"
    "\n"
    "  -o, --output IMAGE        the image to write\n"
    "  -l, --listing LISTING     write a listing: addresses, words, source, symbols\n"
    "      --map MAP             write the symbol map to MAP instead of IMAGE.map\n"
    "      --no-map              write no symbol map (none is written beside a device\n"
    "                            or a pipe either)\n"
    "  -I, --include-dir DIR     look for .include files in DIR too, after the folder of\n"
    "                            the including file (and before the standard library's)\n"
    "  -D, --define NAME[=VALUE] define the constant NAME as VALUE (1 without it)\n"
    "      --depfile FILE        write the files that IMAGE depends on, as a make rule\n"
    "      --no-prefix           write the words alone, without the step-command block\n"
    "      --listing-command CMD make the step command CMD, followed by the console's\n"
    "                            -d -b PC\n"
    "  -h, --help                show this help\n"
    "      --version             show the version\n"
    "\n"
    "SOURCE - reads the source from standard input, -o - writes the image to\n"
    "standard output (and no map beside it). Status: 0 when the image is written,\n"
    "1 on an error in the source or a file, 2 on a wrong command line.\n";

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "assemble: " << message << '\n';
    std::exit(1);
}

[[noreturn]] void usage_error(const std::string& what) { ::usage_error("assemble", what, 2); }

struct options {
    std::string source;
    std::string image;
    std::string listing;
    std::string depfile;
    std::optional<std::string> map;  // nullopt: beside the image
    bool write_map = true;
    std::vector<std::string> include_directories;
    std::vector<std::string> definitions;
    bool with_prefix = true;
    std::optional<std::string> listing_command;
};

options parse_arguments(int argc, char** argv) {
    enum { no_prefix = 256, listing_command, map, no_map, depfile, version };
    const option long_options[] = {
        {"output", required_argument, nullptr, 'o'},
        {"listing", required_argument, nullptr, 'l'},
        {"include-dir", required_argument, nullptr, 'I'},
        {"define", required_argument, nullptr, 'D'},
        {"map", required_argument, nullptr, map},
        {"no-map", no_argument, nullptr, no_map},
        {"depfile", required_argument, nullptr, depfile},
        {"no-prefix", no_argument, nullptr, no_prefix},
        {"listing-command", required_argument, nullptr, listing_command},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, version},
        {nullptr, 0, nullptr, 0},
    };
    options o;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":o:l:I:D:h", long_options, nullptr)) != -1;) {
        switch (c) {
            case 'o': o.image = optarg; break;
            case 'l': o.listing = optarg; break;
            case 'I': o.include_directories.emplace_back(optarg); break;
            case 'D':
                if (std::string(optarg).find('\n') != std::string::npos)
                    fail("-D " + std::string(optarg) + ": a definition is one line");
                o.definitions.emplace_back(optarg);
                break;
            case map: o.map = optarg; break;
            case no_map: o.write_map = false; break;
            case depfile: o.depfile = optarg; break;
            case no_prefix: o.with_prefix = false; break;
            case listing_command: o.listing_command = optarg; break;
            case 'h': print_help("assemble", std::string(usage) + '\n' + help);
            case version: print_version("assemble");
            default: usage_error(option_error(c, argv, long_options));
        }
    }
    if (optind == argc) usage_error("missing file operand");
    if (optind + 1 < argc) usage_error(std::string("extra operand '") + argv[optind + 1] + "'");
    if (o.image.empty()) usage_error("missing the image: -o IMAGE");
    o.source = argv[optind];
    if (o.listing_command && !o.with_prefix) fail("--no-prefix and --listing-command exclude each other");
    if (o.map && !o.write_map) fail("--map and --no-map exclude each other");
    if (o.listing_command && o.listing_command->size() > max_prefix_text)
        fail("listing command of " + std::to_string(o.listing_command->size()) + " bytes is longer than " +
             std::to_string(max_prefix_text));
    return o;
}

// The files of one run: the image, and the map, the listing and the
// dependencies when written.
struct output {
    std::string role;  // "image", "symbol map", "listing", "dependency file"
    std::unique_ptr<output_file> file;
    std::string bytes;
};

// "IMAGE: SOURCE INCLUDED...", as make and CMake's DEPFILE read it.
std::string make_rule(const std::string& image, const std::string& source,
                      const std::vector<std::string>& included) {
    auto escaped = [](const std::string& name) {
        std::string text;
        for (char c : name) text += c == ' ' ? "\\ " : c == '$' ? "$$" : c == '#' ? "\\#" : std::string(1, c);
        return text;
    };
    std::string rule = escaped(image) + ": " + escaped(source);
    for (const auto& name : included) rule += " " + escaped(name);
    return rule + "\n";
}

// The outputs are prepared before the source is read, so that a name they
// cannot take is reported at once; a failure on the way removes what was
// prepared, and leaves every earlier file as it was.
int assemble_file(const options& o) {
    source_file source(o.source);
    const std::vector<input_file> inputs = {{"source file", o.source, source.status()}};
    std::vector<output> outputs;
    auto add_output = [&](const std::string& role, const std::string& name) {
        outputs.push_back({role, std::make_unique<output_file>(name, inputs, role), ""});
    };
    add_output("image", o.image);
    // A device or a pipe has no folder to put a map beside.
    if (o.write_map && (o.map || !outputs[0].file->in_place()))
        add_output("symbol map", o.map.value_or(map_path(o.image)));
    if (!o.listing.empty()) add_output("listing", o.listing);
    if (!o.depfile.empty()) add_output("dependency file", o.depfile);

    assembly_options settings;
    settings.source_name = o.source;
    settings.with_prefix = o.with_prefix;
    settings.include_directories = o.include_directories;
    settings.definitions = o.definitions;
    settings.standard_directories = standard_include_directories();
    settings.listing = !o.listing.empty();
    assembly program = assemble(source.read(), settings);
    for (const auto& w : program.warnings) std::cerr << error_text(w);
    for (const auto& e : program.errors) std::cerr << error_text(e);
    if (!program.errors.empty()) return 1;
    for (const auto& name : program.included) {
        struct stat status;
        if (stat(name.c_str(), &status) != 0) continue;
        for (const auto& out : outputs) out.file->refuse({"included file", name, status});
    }

    // The command line's listing command replaces a .prefix of the source.
    if (o.listing_command) program.prefix = listing_command_prefix(*o.listing_command);
    outputs[0].bytes = image_bytes(program, o.with_prefix);
    program.map.image = stamp_of(outputs[0].bytes);
    for (auto& out : outputs) {
        if (out.role == "symbol map") {
            // Its sources are named from its own folder, wherever it is read from.
            relate_source_paths(program.map, out.file->target());
            out.bytes = symbol_map_text(program.map);
        }
        if (out.role == "listing") out.bytes = std::move(program.listing);
        if (out.role == "dependency file") out.bytes = make_rule(o.image, o.source, program.included);
        out.file->append(out.bytes.data(), out.bytes.size());
    }
    // The image last: a map or listing that cannot be put in place leaves
    // the old image with its old map.
    for (size_t i = outputs.size(); i-- > 0;) outputs[i].file->commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const options o = parse_arguments(argc, argv);
    // A reader of IMAGE that goes away is a failed write, reported as one.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return assemble_file(o);
    } catch (const std::runtime_error& error) {
        fail(error.what());
    }
}
