// Test programs written in assembly and assembled in-process.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "assemble/assembler.h"
#include "simulate/machine.h"
#include "testing/run_program.h"

// The words of `source`; any assembly error fails the calling test.
inline std::vector<uint32_t> assembled_words(std::string_view source) {
    assembly program = assemble(source);
    for (const assembly_error& e : program.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
    return program.words;
}

// The image file of `source`, without the prefix block unless asked for.
inline std::string assembled_image(std::string_view source, bool with_prefix = false) {
    assembly program = assemble(source);
    for (const assembly_error& e : program.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
    return image_bytes(program, with_prefix);
}

// Puts the words of `source` into memory from word 0.
inline void load_assembly(std::string_view source) {
    std::vector<uint32_t> words = assembled_words(source);
    for (size_t i = 0; i < words.size(); ++i) mem[i] = words[i];
}

// Writes the image of `source` as `name` in `dir`, with its symbol map
// beside it as the assembler writes it (`name`.map), and the source itself
// as `name` with .s for .bin, which the map names for its lines; without
// `with_lines` the map names no source lines.
inline void write_assembled(const temp_dir& dir, const std::string& name, std::string_view source,
                            bool with_prefix = true, bool with_lines = true) {
    const std::string source_name = name.substr(0, name.rfind('.')) + ".s";
    assembly_options options;
    options.source_name = source_name;
    assembly program = assemble(source, options);
    for (const assembly_error& e : program.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
    const std::string image = image_bytes(program, with_prefix);
    program.map.image = stamp_of(image);
    if (!with_lines) {
        program.map.sources.clear();
        program.map.lines.clear();
    }
    dir.write(name, image);
    dir.write(source_name, std::string(source));
    dir.write(map_path(name), symbol_map_text(program.map));
}
