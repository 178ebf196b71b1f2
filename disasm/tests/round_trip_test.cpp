// Assembling the disassembly of any word, at the word's own address, gives
// the word back; and so does assembling the listing of a whole image with
// its symbol map.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "assemble/assembler.h"
#include "disasm/disassembler.h"
#include "disasm/listing.h"
#include "isa/instruction_set.h"
#include "testing/run_program.h"

namespace {

void expect_round_trip(const std::vector<uint32_t>& words) {
    std::string source;
    for (size_t address = 0; address < words.size(); ++address)
        source += disassemble(words[address], static_cast<int64_t>(address)) + "\n";
    assembly back = assemble(source);
    ASSERT_TRUE(back.errors.empty()) << "line " << back.errors[0].line << ": " << back.errors[0].message;
    ASSERT_EQ(back.words.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(back.words[i], words[i])
            << "word " << i << ": " << disassemble(words[i], static_cast<int64_t>(i));
}

TEST(RoundTrip, RandomWords) {
    std::mt19937 random(12345);
    std::vector<uint32_t> words(100000);
    for (auto& word : words) word = random();
    expect_round_trip(words);
}

// Random words rarely leave the ignored bits clear; with them cleared every
// defined form must come back as an instruction, not as a .word.
TEST(RoundTrip, RandomInstructionsWithoutIgnoredBits) {
    std::mt19937 random(54321);
    std::vector<uint32_t> words(100000);
    for (size_t i = 0; i < words.size(); ++i) {
        uint32_t word = random();
        if (i % 2) word = (word & 0x0FFFFFFF) | 1u << 28;  // half of them CALC
        if (const instruction_form* form = form_of(word)) word &= significant_bits(*form);
        words[i] = word;
        std::string text = disassemble(word, static_cast<int64_t>(i));
        EXPECT_EQ(text.rfind(".word", 0) == 0, form_of(word) == nullptr) << text;
    }
    expect_round_trip(words);
}

TEST(RoundTrip, EveryFunctionCodeAndShiftAmount) {
    std::vector<uint32_t> words;
    for (uint32_t fnct = 0; fnct < 64; ++fnct)
        for (uint32_t low = 0; low < 4; ++low)
            for (uint32_t ignored : {0u, 0x100u, 0x3F0000u})
                words.push_back(encode_calc(fnct, 7, 9, 0, low) | ignored);
    expect_round_trip(words);
}

void expect_source_round_trip(const std::vector<uint32_t>& words, const symbol_map* map, bool with_prefix) {
    assembly_options options;
    options.with_prefix = with_prefix;
    const assembly back = assemble(assembly_source(words, map), options);
    ASSERT_TRUE(back.errors.empty()) << error_text(back.errors[0]);
    ASSERT_EQ(back.words.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(back.words[i], words[i]) << "word " << i;
}

// Every program of the repository, listed with its map and without.
TEST(RoundTrip, EveryBundledProgramWithItsMap) {
    std::ifstream list(REPOSITORY_DIR "/assemble/tests/bundled_images.txt");
    int programs = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string checksum, name;
        fields >> checksum >> name;
        SCOPED_TRACE(name);
        const std::string path = REPOSITORY_DIR "/" + name;
        std::ifstream file(path);
        std::ostringstream source;
        source << file.rdbuf();
        assembly_options options;
        options.source_name = path;
        options.standard_directories = {REPOSITORY_DIR "/asmlib"};
        options.with_prefix = line.find("--no-prefix") == std::string::npos;
        const assembly a = assemble(source.str(), options);
        ASSERT_TRUE(a.errors.empty()) << error_text(a.errors[0]);
        expect_source_round_trip(a.words, &a.map, options.with_prefix);
        expect_source_round_trip(a.words, nullptr, options.with_prefix);
        ++programs;
    }
    EXPECT_GE(programs, 8);
}

// Random words in random ranges of every kind, with labels anywhere: what
// a range cannot write stays a word, and the labels come back where they
// were.
TEST(RoundTrip, RandomDataAndLabelsWithAMap) {
    std::mt19937 random(2468);
    for (int image = 0; image < 50; ++image) {
        std::vector<uint32_t> words(1 + random() % 400);
        const data_kind kinds[] = {data_kind::word, data_kind::float_word, data_kind::ascii,
                                   data_kind::space};
        symbol_map map;
        for (uint32_t at = 0; at < words.size();) {
            const uint32_t length =
                std::min<uint32_t>(1 + random() % 40, static_cast<uint32_t>(words.size()) - at);
            const int kind = static_cast<int>(random() % 5);  // 4: instructions
            for (uint32_t i = at; i < at + length; ++i) {
                const uint32_t word = random();
                // Mostly what the kind holds, now and then anything.
                const uint32_t likely[] = {word, word & 0x7F800000 ? word : 0, word % 128,
                                           word % 3 ? 0 : word, word};
                words[i] = random() % 8 ? likely[kind] : word;
            }
            if (kind < 4) map.ranges.push_back({at, length, kinds[kind]});
            at += length;
        }
        for (int label = 0; label < 20; ++label) {
            const int64_t address = random() % (words.size() + 1);
            map.symbols.push_back(
                {"label" + std::to_string(label), address,
                 map.range_at(static_cast<uint32_t>(address)) ? symbol_kind::data : symbol_kind::code});
        }
        SCOPED_TRACE(image);
        expect_source_round_trip(words, &map, true);
    }
}

// A --no-prefix image may fill the whole memory, and its listing assembles
// back into it.
TEST(RoundTrip, AWholeMemoryImageThroughThePrograms) {
    temp_dir dir;
    dir.write("full.s", "GET r1\n.space 1048574, 0x10000470\nend: B end\n");
    const program_result r = run_program(
        "/bin/sh",
        {"-c",
         "\"$0\" full.s -o full.bin --no-prefix --no-map && \"$1\" full.bin --no-prefix -s > back.s && "
         "\"$0\" back.s -o back.bin --no-prefix --no-map && cmp full.bin back.bin && wc -c < back.bin",
         program_path("assemble"), program_path("disasm")},
        "", dir.path());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "4194304\n");
}

// What disasm -s writes assembles to the image itself, byte for byte, its
// step-command block included: random words behind blocks of every kind the
// assembler writes (none, a short command, one with zero bytes inside, a
// --listing-command's blanks, 256 bytes of anything).
TEST(RoundTrip, DisasmSourceGivesBackTheWholeImage) {
    std::mt19937 random(2024);
    auto block_of = [&](int kind) {
        std::string block(256, '\0');
        auto starting = [&](const std::string& text) { block.replace(0, text.size(), text); };
        if (kind == 1) starting("disasm /tmp/\"p\\q\".bin");
        if (kind == 2) starting(std::string("a\0b\0\0c\n", 7));
        if (kind == 3) block = "../bin/disasm prog.bin" + std::string(256 - 22, ' ');
        if (kind == 4)
            for (char& c : block) c = static_cast<char>(random());
        if (kind == 5) block.back() = '7';
        return block;
    };
    temp_dir dir;
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE("block kind " + std::to_string(kind));
        std::vector<uint32_t> words(1 + random() % 200);
        for (auto& word : words) word = random();
        const std::string image = words_to_bytes(words) + block_of(kind);
        dir.write("image.bin", image);
        const program_result listed =
            run_program(program_path("disasm"), {"image.bin", "-s"}, "", dir.path());
        ASSERT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(listed.out.find(".prefix") != std::string::npos, kind != 0);
        dir.write("back.s", listed.out);
        const program_result back =
            run_program(program_path("assemble"), {"back.s", "-o", "back.bin", "--no-map"}, "", dir.path());
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_TRUE(dir.read("back.bin") == image);
    }
}

}  // namespace
