// The symbol map's text both ways, its checks of a wrong line and its lookups.
#include "isa/symbol_map.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "testing/run_program.h"

namespace {

const symbol_map example = {
    image_stamp{1188, 0x6C0D5E3B},
    {{"loop", 1, symbol_kind::code},
     {"COUNT", -26, symbol_kind::constant},
     {"counts", 45, symbol_kind::data},
     {"also_loop", 1, symbol_kind::code}},
    {{45, 26, data_kind::space}, {71, 2, data_kind::float_word}, {73, 1, data_kind::ascii}},
    {{"prog.s", image_stamp{733, 0x1F2E3D4C}}, {"../lib/my \"words\".inc\t", std::nullopt}},
    {{0, 1, 0, 12}, {1, 3, 1, 4}, {9, 2, 0, 15}},
};

// The entries after the comment, as a map of format 1 holds them.
const char format_1_entries[] =
    "image 1188 0x6C0D5E3B\n"
    "symbol loop 1 code\n"
    "symbol COUNT -26 constant\n"
    "symbol counts 45 data\n"
    "symbol also_loop 1 code\n"
    "data 45 26 space\n"
    "data 71 2 float\n"
    "data 73 1 ascii\n";

const std::string example_text =
    "# symbol map (isa/symbol_map.h): symbol NAME VALUE KIND, data START LENGTH KIND,\n"
    "# source N BYTES CHECKSUM \"PATH\", line START LENGTH N LINE\n"
    "map 2\n" +
    std::string(format_1_entries) +
    "source 1 733 0x1F2E3D4C \"prog.s\"\n"
    "source 2 - \"../lib/my \\\"words\\\".inc\\x09\"\n"
    "line 0 1 1 12\n"
    "line 1 3 2 4\n"
    "line 9 2 1 15\n";

void expect_same(const symbol_map& a, const symbol_map& b) {
    EXPECT_EQ(a.image, b.image);
    ASSERT_EQ(a.symbols.size(), b.symbols.size());
    for (size_t i = 0; i < a.symbols.size(); ++i) {
        EXPECT_EQ(a.symbols[i].name, b.symbols[i].name);
        EXPECT_EQ(a.symbols[i].value, b.symbols[i].value);
        EXPECT_EQ(a.symbols[i].kind, b.symbols[i].kind);
    }
    ASSERT_EQ(a.ranges.size(), b.ranges.size());
    for (size_t i = 0; i < a.ranges.size(); ++i) {
        EXPECT_EQ(a.ranges[i].start, b.ranges[i].start);
        EXPECT_EQ(a.ranges[i].length, b.ranges[i].length);
        EXPECT_EQ(a.ranges[i].kind, b.ranges[i].kind);
    }
    ASSERT_EQ(a.sources.size(), b.sources.size());
    for (size_t i = 0; i < a.sources.size(); ++i) {
        EXPECT_EQ(a.sources[i].path, b.sources[i].path);
        EXPECT_EQ(a.sources[i].stamp, b.sources[i].stamp);
    }
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].start, b.lines[i].start);
        EXPECT_EQ(a.lines[i].length, b.lines[i].length);
        EXPECT_EQ(a.lines[i].file, b.lines[i].file);
        EXPECT_EQ(a.lines[i].line, b.lines[i].line);
    }
}

TEST(SymbolMap, TextBothWays) {
    EXPECT_EQ(symbol_map_text(example), example_text);
    const map_reading reading = read_symbol_map(example_text);
    EXPECT_EQ(reading.error, "");
    expect_same(reading.map, example);
    // Comments, blank lines, other blanks and no image line are fine.
    const map_reading loose = read_symbol_map("\n  # a comment\nsymbol\tx  7 data\r\n\ndata 0 1 word");
    EXPECT_EQ(loose.error, "");
    expect_same(loose.map, {std::nullopt, {{"x", 7, symbol_kind::data}}, {{0, 1, data_kind::word}}});
    // A map of format 1, as the assembler wrote them before source lines,
    // reads as it did, with or without its map line.
    symbol_map old = example;
    old.sources.clear();
    old.lines.clear();
    for (const std::string& text :
         {std::string(format_1_entries), "map 1\n" + std::string(format_1_entries)}) {
        const map_reading reading = read_symbol_map(text);
        EXPECT_EQ(reading.error, "");
        expect_same(reading.map, old);
    }
}

// Reading is linear in the map's length: a second definition of a name is
// found without a search through the names before it.
TEST(SymbolMap, AMillionLabelsRead) {
    std::string text = "map 2\n";
    for (int i = 0; i < 1000000; ++i)
        text += "symbol l" + std::to_string(i) + " " + std::to_string(i) + " code\n";
    map_reading reading = read_symbol_map(text);
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.map.symbols.size(), 1000000u);
    reading = read_symbol_map(text + "symbol l999999 0 data\n");
    EXPECT_EQ(reading.error, "line 1000002: a second symbol 'l999999'");
}

TEST(SymbolMap, AWrongLineIsNamed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"symbol x 1\n", "line 1: expected 'symbol NAME VALUE KIND'"},
        {"\nsymbol 1x 1 code\n", "line 2: '1x' is not a name"},
        {"symbol r5 1 code\n", "line 1: 'r5' is not a name"},
        {"symbol x 0x10 code\n", "line 1: value '0x10' is not a decimal number"},
        {"symbol x 1 label\n", "line 1: kind 'label' is not code, data or constant"},
        {"symbol x -1 code\n", "line 1: label address -1 outside the memory"},
        {"symbol x 1048577 data\n", "line 1: label address 1048577 outside the memory"},
        {"symbol x 1 code\nsymbol x 2 code\n", "line 2: a second symbol 'x'"},
        {"data 0 0 word\n", "line 1: expected 'data START LENGTH KIND' with LENGTH above 0"},
        {"data 0 1 text\n", "line 1: kind 'text' is not word, float, ascii or space"},
        {"data 1048575 2 word\n", "line 1: range outside the memory"},
        {"data 5 2 word\ndata 6 1 word\n", "line 2: range overlaps or precedes the one before it"},
        {"data 5 2 word\ndata 1 1 word\n", "line 2: range overlaps or precedes the one before it"},
        {"image 12\n", "line 1: expected 'image BYTES CHECKSUM'"},
        {"image 12 1234\n", "line 1: expected 'image BYTES CHECKSUM' (CHECKSUM as 0x and eight hex digits)"},
        {"image 1 0x00000000\nimage 1 0x00000000\n", "line 2: a second image line"},
        {"label x 1 code\n", "line 1: unknown entry 'label'"},
        // A file that is no map shows as text, its bytes escaped and cut short.
        {"\x7F"
         "ELF\x01\x1B[2J x\n",
         "line 1: unknown entry '\\x7FELF\\x01\\x1B[2J'"},
        {"symbol \xC3\xA9t\xC3\xA9 1 code\n", "line 1: '\\xC3\\xA9t\\xC3\\xA9' is not a name"},
        {"symbol x 1 it's\n", "line 1: kind 'it\\x27s' is not code, data or constant"},
        {"0123456789012345678901234567890123456789_and_more\n",
         "line 1: unknown entry '0123456789012345678901234567890123456789...'"},
        // The format, the sources and the lines.
        {"map 3\n", "line 1: a map of format 3, newer than this program reads (1 to 2)"},
        {"map\n", "line 1: expected 'map FORMAT'"},
        {"map 0\n", "line 1: expected 'map FORMAT'"},
        {"symbol x 1 code\nmap 2\n", "line 2: the 'map' entry must come first"},
        {"source 1 - \"a.s\"\n", "line 1: a 'source' entry needs a map of format 2 ('map 2' first)"},
        {"map 1\nline 0 1 1 1\n", "line 2: a 'line' entry needs a map of format 2 ('map 2' first)"},
        {"map 2\nsource 1 a.s\n",
         "line 2: expected 'source N BYTES CHECKSUM \"PATH\"' or 'source N - \"PATH\"'"},
        {"map 2\nsource 1 12 \"a.s\"\n",
         "line 2: expected 'source N BYTES CHECKSUM \"PATH\"' or 'source N - \"PATH\"'"},
        {"map 2\nsource 2 - \"a.s\"\n", "line 2: expected source number 1, got '2'"},
        {"map 2\nsource 1 - \"a\\q.s\"\n",
         "line 2: the path of a source must be double-quoted, \\\\, \\\" and \\xNN escaped"},
        {"map 2\nsource 1 - \"a\\x4\"\n",
         "line 2: the path of a source must be double-quoted, \\\\, \\\" and \\xNN escaped"},
        {"map 2\nsource 1 - \"a.s\n",
         "line 2: the path of a source must be double-quoted, \\\\, \\\" and \\xNN escaped"},
        {"map 2\nline 0 1 1 1\n", "line 2: line of source 1, which no source entry before it names"},
        {"map 2\nsource 1 - \"a.s\"\nline 0 1 1 0\n",
         "line 3: expected 'line START LENGTH N LINE' with LENGTH and LINE above 0"},
        {"map 2\nsource 1 - \"a.s\"\nline 1048575 2 1 1\n", "line 3: range outside the memory"},
        {"map 2\nsource 1 - \"a.s\"\nline 4 2 1 1\nline 5 1 1 2\n",
         "line 4: line range overlaps or precedes the one before it"},
    };
    for (const auto& c : cases) {
        const map_reading reading = read_symbol_map(c.text);
        EXPECT_EQ(reading.error, c.error) << c.text;
        EXPECT_TRUE(reading.map.symbols.empty() && reading.map.ranges.empty()) << c.text;
    }
}

TEST(SymbolMap, Lookups) {
    ASSERT_NE(example.find("counts"), nullptr);
    EXPECT_EQ(example.find("counts")->value, 45);
    EXPECT_EQ(example.find("Counts"), nullptr);
    EXPECT_EQ(example.range_at(44), nullptr);
    EXPECT_EQ(example.range_at(45), &example.ranges[0]);
    EXPECT_EQ(example.range_at(70), &example.ranges[0]);
    EXPECT_EQ(example.range_at(72), &example.ranges[1]);
    EXPECT_EQ(example.range_at(73), &example.ranges[2]);
    EXPECT_EQ(example.range_at(74), nullptr);
    EXPECT_EQ(example.line_at(0), &example.lines[0]);
    EXPECT_EQ(example.line_at(3), &example.lines[1]);
    EXPECT_EQ(example.line_at(4), nullptr);
    EXPECT_EQ(example.line_at(10), &example.lines[2]);
    EXPECT_EQ(example.line_at(11), nullptr);
    // The first label at an address; constants are no labels.
    EXPECT_EQ(example.labels_by_address(),
              (std::map<uint32_t, std::string_view>{{1, "loop"}, {45, "counts"}}));
}

TEST(SymbolMap, TheStampNamesTheImage) {
    // FNV-1a: the empty text gives the offset basis.
    EXPECT_EQ(stamp_of(""), (image_stamp{0, 0x811C9DC5}));
    EXPECT_EQ(stamp_of("a"), (image_stamp{1, 0xE40C292C}));
    symbol_map map;
    EXPECT_TRUE(describes(map, "anything"));
    map.image = stamp_of("image");
    EXPECT_TRUE(describes(map, "image"));
    EXPECT_FALSE(describes(map, "imagf"));
    EXPECT_FALSE(describes(map, "image "));
}

TEST(SymbolMap, FilesNameThemselvesInErrors) {
    temp_dir dir;
    dir.write("good.map", example_text);
    dir.write("bad.map", "symbol x 1 code\nsymbol y\n");
    expect_same(read_symbol_map_file((dir / "good.map").string()).map, example);
    EXPECT_EQ(read_symbol_map_file((dir / "bad.map").string()).error,
              (dir / "bad.map").string() + ":2: expected 'symbol NAME VALUE KIND'");
    EXPECT_EQ(read_symbol_map_file((dir / "none.map").string()).error,
              "cannot read " + (dir / "none.map").string() + ": No such file or directory");
    EXPECT_EQ(read_symbol_map_file(dir.path().string()).error,
              "cannot read " + dir.path().string() + ": Is a directory");
    EXPECT_EQ(map_path("dir/prog.bin"), "dir/prog.bin.map");
}

// A program that lists or runs an image finds its map the same way.
TEST(SymbolMap, TheMapOfAnImage) {
    temp_dir dir;
    const std::string image = (dir / "prog.bin").string();
    symbol_map map;
    map.image = stamp_of("words");
    map.symbols = {{"start", 0, symbol_kind::code}};
    dir.write("prog.bin.map", symbol_map_text(map));
    dir.write("named.map", "symbol other 1 code\n");

    image_map found = map_of_image(image, "words");
    EXPECT_EQ(found.error, "");
    ASSERT_TRUE(found.map);
    EXPECT_EQ(found.map->symbols.size(), 1u);
    found = map_of_image(image, "other words");
    EXPECT_FALSE(found.map);
    EXPECT_EQ(found.error, image + ".map is the map of another image than " + image);
    found = map_of_image(image, "anything", (dir / "named.map").string());
    ASSERT_TRUE(found.map);
    EXPECT_EQ(found.map->symbols[0].name, "other");
    found = map_of_image((dir / "none.bin").string(), "words");
    EXPECT_FALSE(found.map);
    EXPECT_EQ(found.error, "");
    found = map_of_image(image, "words", (dir / "none.map").string());
    EXPECT_FALSE(found.map);
    EXPECT_EQ(found.error, "cannot read " + (dir / "none.map").string() + ": No such file or directory");
}

// A FIFO or a device beside the image is not read (nobody may ever write
// it): the map is left out, and the error says why.
TEST(SymbolMap, OnlyARegularFileBesideTheImageIsRead) {
    temp_dir dir;
    const int reader = dir.fifo_reader("fifo.bin.map");
    image_map found = map_of_image((dir / "fifo.bin").string(), "words");
    close(reader);
    EXPECT_FALSE(found.map);
    EXPECT_EQ(found.error, (dir / "fifo.bin.map").string() + " is not a regular file (a FIFO)");
    std::filesystem::create_symlink("/dev/zero", dir / "device.bin.map");
    found = map_of_image((dir / "device.bin").string(), "words");
    EXPECT_EQ(found.error, (dir / "device.bin.map").string() + " is not a regular file (a device)");
    std::filesystem::create_directory(dir / "folder.bin.map");
    found = map_of_image((dir / "folder.bin").string(), "words");
    EXPECT_EQ(found.error, (dir / "folder.bin.map").string() + " is not a regular file (a directory)");
    // A link to a regular file is that file.
    dir.write("real.map", "symbol start 0 code\n");
    std::filesystem::create_symlink("real.map", dir / "linked.bin.map");
    found = map_of_image((dir / "linked.bin").string(), "words");
    EXPECT_EQ(found.error, "");
    EXPECT_TRUE(found.map);
}

// The assembler writes source paths relative to the map's folder, so that
// the image, its map and its sources can move together; a reader finds them
// from there.
TEST(SymbolMap, SourcePathsAreRelativeToTheMap) {
    temp_dir dir;
    std::filesystem::create_directories(dir / "src/lib");
    std::filesystem::create_directories(dir / "build");
    dir.write("src/prog.s", "");
    dir.write("src/lib/words.s", "");
    symbol_map map;
    map.sources = {{(dir / "src/prog.s").string(), std::nullopt},
                   {(dir / "src/lib/../lib/words.s").string(), std::nullopt},
                   {"<command line>", std::nullopt}};
    const std::string map_file = (dir / "build/prog.bin.map").string();
    relate_source_paths(map, map_file);
    EXPECT_EQ(map.sources[0].path, "../src/prog.s");
    EXPECT_EQ(map.sources[1].path, "../src/lib/words.s");
    EXPECT_EQ(map.sources[2].path, "<command line>");
    EXPECT_EQ(source_path_for_reading("../src/prog.s", map_file), (dir / "build/../src/prog.s").string());
    EXPECT_EQ(source_path_for_reading("/abs/prog.s", map_file), "/abs/prog.s");
}

TEST(SymbolMap, Names) {
    for (const char* name : {"a", "_", "loop_2", "R", "r", "rx", "r5x", "Z9"})
        EXPECT_TRUE(is_symbol_name(name)) << name;
    for (const char* name : {"", "2a", "r5", "R63", "r999", "a-b", "a.b", "é"})
        EXPECT_FALSE(is_symbol_name(name)) << name;
}

}  // namespace
