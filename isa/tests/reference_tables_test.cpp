// The manuals hold what the instruction lists give: every instruction in the
// tables of docs/instruction-set.md and in the assembler's fuzz dictionary.
#include "isa/reference_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "isa/instruction_set.h"
#include "testing/pinned.h"

namespace {

std::string file_text(const std::string& file) {
    std::ifstream in(REPOSITORY_DIR "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each region in turn: two regions of one file are pinned one after the other.
TEST(ReferenceTables, PinnedInTheManuals) {
    for (const generated_region& region : reference_regions()) {
        SCOPED_TRACE(region.file + ": " + region.begin);
        const std::string text = file_text(region.file);
        const std::optional<std::string> made = with_region(text, region);
        ASSERT_TRUE(made) << "a marker line is missing";
        EXPECT_EQ(pinned_text(REPOSITORY_DIR "/" + region.file, *made), *made)
            << region.file << " is not what the instruction lists give: make update-pinned";
    }
}

TEST(ReferenceTables, EveryMnemonicIsInTheTablesAndTheDictionary) {
    std::string tables, dictionary;
    for (const generated_region& region : reference_regions())
        (region.file == "fuzz/assembler.dict" ? dictionary : tables) += region.text;
    for (const instruction_form& form : instruction_forms()) {
        EXPECT_NE(tables.find("`" + std::string(form.mnemonic) + " "), std::string::npos) << form.mnemonic;
        EXPECT_NE(dictionary.find("\"" + std::string(form.mnemonic) + " \""), std::string::npos)
            << form.mnemonic;
    }
}

TEST(ReferenceTables, ARegionIsReplacedBetweenItsMarkers) {
    const generated_region region{"f", "<!-- a -->", "<!-- b -->", "new\n"};
    EXPECT_EQ(with_region("x\n<!-- a -->\nold\nold\n<!-- b -->\ny\n", region),
              "x\n<!-- a -->\nnew\n<!-- b -->\ny\n");
    EXPECT_EQ(with_region("x\n<!-- a -->\n", region), std::nullopt);
    EXPECT_EQ(with_region("<!-- b -->\n<!-- a -->\n", region), std::nullopt);
}

}  // namespace
