// Every assembly source of the repository assembles to the image that it
// gave before: the checksums of bundled_images.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "testing/pinned.h"
#include "testing/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* list_path = REPOSITORY_DIR "/assemble/tests/bundled_images.txt";

struct bundled_image {
    std::string checksum;
    std::string source;   // relative to the repository
    std::string options;  // shell words
};

std::vector<bundled_image> bundled_images() {
    std::ifstream list(list_path);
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

// The SHA-256 of the image that assemble writes for the source.
std::string checksum_of(const bundled_image& image, const temp_dir& dir) {
    const program_result r =
        run_program("/bin/sh",
                    {"-c", "\"$0\" \"$1\" -o image.bin " + image.options + " && sha256sum < image.bin",
                     program_path("assemble"), std::string(REPOSITORY_DIR "/") + image.source},
                    "", dir.path());
    EXPECT_EQ(r.err, "") << image.source;
    EXPECT_EQ(r.status, 0) << image.source;
    return r.out.substr(0, r.out.find(' '));
}

// The list as it is, every checksum replaced by the one assemble gives now.
TEST(BundledImages, EverySourceGivesItsPinnedImage) {
    temp_dir dir;
    std::ifstream list(list_path);
    std::string now;
    int images = 0;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#') {
            std::istringstream fields(line);
            bundled_image image;
            fields >> image.checksum >> image.source >> std::ws;
            std::getline(fields, image.options);
            const std::string checksum = checksum_of(image, dir);
            EXPECT_EQ(checksum, image.checksum) << image.source << " " << image.options;
            line = checksum + line.substr(image.checksum.size());
            ++images;
        }
        now += line + "\n";
    }
    EXPECT_GT(images, 0);
    EXPECT_EQ(pinned_text(list_path, now), now);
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
