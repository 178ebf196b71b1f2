// The symbol map's text both ways, its checks of a wrong line and its lookups.
#include "isa/symbol_map.h"

#include <gtest/gtest.h>

#include "testing/run_program.h"

namespace {

const symbol_map example = {
    image_stamp{1188, 0x6C0D5E3B},
    {{"loop", 1, symbol_kind::code},
     {"COUNT", -26, symbol_kind::constant},
     {"counts", 45, symbol_kind::data},
     {"also_loop", 1, symbol_kind::code}},
    {{45, 26, data_kind::space}, {71, 2, data_kind::float_word}, {73, 1, data_kind::ascii}},
};

const char example_text[] =
    "# symbol map: symbol NAME VALUE KIND, data START LENGTH KIND\n"
    "image 1188 0x6C0D5E3B\n"
    "symbol loop 1 code\n"
    "symbol COUNT -26 constant\n"
    "symbol counts 45 data\n"
    "symbol also_loop 1 code\n"
    "data 45 26 space\n"
    "data 71 2 float\n"
    "data 73 1 ascii\n";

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

TEST(SymbolMap, Names) {
    for (const char* name : {"a", "_", "loop_2", "R", "r", "rx", "r5x", "Z9"})
        EXPECT_TRUE(is_symbol_name(name)) << name;
    for (const char* name : {"", "2a", "r5", "R63", "r999", "a-b", "a.b", "é"})
        EXPECT_FALSE(is_symbol_name(name)) << name;
}

}  // namespace
