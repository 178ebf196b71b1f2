// Every assembly source of the repository assembles to the image that it
// gave before: the checksums of bundled_images.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "testing/run_program.h"

namespace {

namespace fs = std::filesystem;

struct bundled_image {
    std::string checksum;
    std::string source;   // relative to the repository
    std::string options;  // shell words
};

std::vector<bundled_image> bundled_images() {
    std::ifstream list(REPOSITORY_DIR "/assemble/tests/bundled_images.txt");
    std::vector<bundled_image> images;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        bundled_image image;
        fields >> image.checksum >> image.source >> std::ws;
        std::getline(fields, image.options);
        images.push_back(image);
    }
    return images;
}

TEST(BundledImages, EverySourceGivesItsRecordedImage) {
    const std::vector<bundled_image> images = bundled_images();
    ASSERT_FALSE(images.empty());
    temp_dir dir;
    for (const auto& image : images) {
        SCOPED_TRACE(image.source + " " + image.options);
        const program_result r =
            run_program("/bin/sh",
                        {"-c", "\"$0\" \"$1\" -o image.bin " + image.options + " && sha256sum < image.bin",
                         program_path("assemble"), std::string(REPOSITORY_DIR "/") + image.source},
                        "", dir.path());
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, image.checksum + "  -\n");
    }
}

// A new source joins the list, so that its image is pinned too.
TEST(BundledImages, EverySourceIsListed) {
    std::set<std::string> listed, found;
    for (const auto& image : bundled_images()) listed.insert(image.source);
    const fs::path root = REPOSITORY_DIR;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name == ".git")) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && it->path().extension() == ".s") {
            found.insert(fs::relative(it->path(), root));
        }
    }
    EXPECT_EQ(found, listed);
}

}  // namespace
