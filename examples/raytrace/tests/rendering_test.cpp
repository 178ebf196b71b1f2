// The ray tracer end to end: a scene packed by scenepack (at the tests' size,
// 16 x 12, unless a test names another), rendered by raytrace.bin on simulate
// (on every engine) and by raytrace_reference, the two pictures compared by
// imgdelta and byte for byte. imgdelta sees the
// 8-bit channels; the colour checksum in the header sees every bit of the
// float words behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace {

namespace fs = std::filesystem;

// simulate's engines, the default first.
const std::vector<std::string> engines = [] {
    std::istringstream names(SIMULATE_ENGINE_NAMES);
    std::vector<std::string> list;
    for (std::string name; names >> name;) list.push_back(name);
    return list;
}();

struct rendering {
    std::string picture;    // the simulator's
    std::string reference;  // raytrace_reference's, at the same size
    std::string delta;      // imgdelta's summary
};

// "WxH" from the size line of a P3 header, after its comments.
std::string picture_size(const std::string& picture) {
    std::istringstream lines(picture);
    std::string line;
    while (std::getline(lines, line) && (line == "P3" || line.rfind('#', 0) == 0)) continue;
    std::replace(line.begin(), line.end(), ' ', 'x');
    return line;
}

// Packs `scene` (scenepack's text) with the size `size` and renders it both
// ways in `dir`; each side reads the size from the scene's header.
rendering render(const std::string& scene, const std::string& engine, const temp_dir& dir,
                 const std::string& size = "16x12") {
    const program_result packed = run_program(program_path("scenepack"), {"--size", size}, scene, dir.path());
    EXPECT_EQ(packed.status, 0);
    dir.write("scene.bin", packed.out);
    const program_result run =
        run_program(program_path("simulate"),
                    {"--engine=" + engine, RAYTRACE_IMAGE, "scene.bin", "picture.ppm"}, "", dir.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("TOTAL"), std::string::npos) << "no statistics: the run did not end\n" << run.out;
    rendering r;
    r.picture = dir.read("picture.ppm");
    const program_result reference =
        run_program(helper_path("raytrace_reference"), {"scene.bin"}, "", dir.path());
    EXPECT_EQ(reference.status, 0) << reference.err;
    r.reference = reference.out;
    dir.write("reference.ppm", r.reference);
    const program_result delta =
        run_program(program_path("imgdelta"), {"picture.ppm", "reference.ppm"}, "", dir.path());
    EXPECT_EQ(delta.status, 0);
    r.delta = delta.err;
    return r;
}

// "" for equal pictures, else their first line that differs (a whole
// picture is too long to print).
std::string first_difference(const std::string& picture, const std::string& reference) {
    std::istringstream a(picture), b(reference);
    std::string line_a, line_b;
    for (int line = 1;; line++) {
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b) return "";
        if (more_a != more_b || line_a != line_b)
            return "line " + std::to_string(line) + ": \"" + line_a + "\" against the reference's \"" +
                   line_b + "\"";
    }
}

std::string no_difference(const std::string& picture) {
    const std::string size = picture_size(picture);
    const int pixels = std::stoi(size) * std::stoi(size.substr(size.find('x') + 1));
    return "different pixels: 0/" + std::to_string(pixels) + "\nmaximum absolute error: 0\n";
}

void expect_same_pictures(const std::string& scene, const std::string& size = "16x12") {
    for (const std::string& engine : engines) {
        SCOPED_TRACE("engine " + engine);
        temp_dir dir;
        const rendering r = render(scene, engine, dir, size);
        EXPECT_EQ(picture_size(r.picture), size);
        EXPECT_EQ(r.delta, no_difference(r.picture));
        EXPECT_EQ(first_difference(r.picture, r.reference), "");
    }
}

std::vector<fs::path> own_scenes() {
    std::vector<fs::path> scenes;
    for (const auto& entry : fs::directory_iterator(SCENE_DIR))
        if (entry.path().extension() == ".txt") scenes.push_back(entry.path());
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Rendering, OwnScenesEqualTheReference) {
    const std::vector<fs::path> scenes = own_scenes();
    ASSERT_GE(scenes.size(), 3u);
    for (const fs::path& scene : scenes) {
        SCOPED_TRACE(scene.filename().string());
        expect_same_pictures(file_text(scene));
    }
}

TEST(Rendering, RandomScenesEqualTheReference) {
    for (int seed = 1; seed <= 24; seed++) {
        SCOPED_TRACE("random_scene " + std::to_string(seed));
        const program_result scene = run_program(helper_path("random_scene"), {std::to_string(seed)});
        ASSERT_EQ(scene.status, 0);
        expect_same_pictures(scene.out);
    }
}

// What the picture leaves out is named in its header, the same way by both.
TEST(Rendering, WhatIsNotDrawnIsReported) {
    std::string crowd = "0 1 -5  0 0 1  0 1 0\n";
    for (int i = 0; i < 70; i++)
        crowd += "0 0 0 0  0.1 0 0  " + std::to_string(i % 10 - 5) + " 0 3  0 0 0  1 1 1\n";
    crowd += "-1 -1 -1\n";
    const struct {
        const char* name;
        std::string scene;
        const char* comment;
    } cases[] = {
        {"an AND item of no object", "0 1 -5 0 0 1 0 1 0  -1  0 -1 -1  -1",
         "# error 1: AND items that name no object, or past the list's 256 words, are left out\n"},
        {"70 objects", crowd, "# error 2: objects beyond the 64th are not drawn\n"},
        {"an OR item of no object", "0 1 -5 0 0 1 0 1 0  -1  -1  3 -1 -1",
         "# error 3: OR items that name no object, or beyond the 256th, are left out\n"},
        {"shape 7", "0 1 -5 0 0 1 0 1 0  0 7 0 0 1 1 1 0 0 0 0 0 0 1 1 1  -1 -1 -1",
         "# error 4: objects of no known shape are not drawn\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const rendering r = render(c.scene, engines.front(), dir);
        EXPECT_NE(r.picture.find(c.comment), std::string::npos) << r.picture.substr(0, 200);
        EXPECT_EQ(first_difference(r.picture, r.reference), "");
    }
}

// The AND list holds 256 words: one group of 254 members, its -1 and the
// last; the draw list 256 objects.
TEST(Rendering, ListsAreFullAtTheirSize) {
    const std::string scene = "0 1 -5 0 0 1 0 1 0  0 0 0 0 0.5 0 0 0 1 0 0 0 0 1 1 1  -1\n";
    const auto repeated = [](int n) {
        std::string items;
        for (int i = 0; i < n; i++) items += "0 ";
        return items + "-1 -1\n";
    };
    const struct {
        const char* name;
        std::string networks;
        const char* comment;
        bool reported;
    } cases[] = {
        {"254 AND members", repeated(254) + "-1", "# error 1:", false},
        {"255 AND members", repeated(255) + "-1", "# error 1:", true},
        {"256 OR items", "-1 " + repeated(256), "# error 3:", false},
        {"257 OR items", "-1 " + repeated(257), "# error 3:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const rendering r = render(scene + c.networks, engines.front(), dir);
        EXPECT_EQ(r.picture.find(c.comment) != std::string::npos, c.reported) << r.picture.substr(0, 200);
        EXPECT_EQ(first_difference(r.picture, r.reference), "");
    }
}

// An AND group is the intersection of its members, which are not drawn
// alone: two spheres apart draw nothing, a group of one its member.
TEST(Rendering, AndGroupsAreIntersections) {
    const std::string camera = "0 0 -4  0 0 2  0 1 -1\n";
    const std::string left = "0 0 0 0  0.8 0 0  -0.6 0 0  0 0 0  0.9 0.2 0.2\n";
    const std::string right = "0 0 0 0  0.8 0 0  1.2 0 0  0 0 0  0.2 0.2 0.9\n";
    const struct {
        const char* name;
        std::string scene, same_as;
    } cases[] = {
        {"two spheres apart", camera + left + right + "-1  0 1 -1 -1  -1", camera + "-1 -1 -1"},
        {"one sphere", camera + left + "-1  0 -1 -1  -1", camera + left + "-1 -1 -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir, other;
        const rendering group = render(c.scene, engines.front(), dir);
        const rendering same = render(c.same_as, engines.front(), other);
        EXPECT_EQ(first_difference(group.picture, group.reference), "");
        EXPECT_EQ(first_difference(group.picture, same.picture), "");
    }
    temp_dir dir, other;
    const std::string overlapping = "0 0 0 0  0.8 0 0  0.4 0 0  0 0 0  0.2 0.2 0.9\n";
    const rendering lens = render(camera + left + overlapping + "-1  0 1 -1 -1  -1", engines.front(), dir);
    const rendering empty = render(camera + "-1 -1 -1", engines.front(), other);
    EXPECT_NE(first_difference(lens.picture, empty.picture), "") << "overlapping spheres meet";
}

// The reference with one bit of every FMUL result inverted stands for a
// faulty unit: a low bit hides below the 8-bit channels but shows in the
// checksum, a high one in the pixels.
TEST(Rendering, OneBitOfAProductMakesTheComparisonFail) {
    temp_dir dir;
    const rendering r = render(file_text(fs::path(SCENE_DIR) / "demo.txt"), engines.front(), dir);
    ASSERT_EQ(first_difference(r.picture, r.reference), "");
    const std::string size = "--size=" + picture_size(r.picture);
    for (const char* bit : {"0", "22"}) {
        SCOPED_TRACE(std::string("bit ") + bit);
        const program_result faulty =
            run_program(helper_path("raytrace_reference"),
                        {size, std::string("--flip-mul-bit=") + bit, "scene.bin"}, "", dir.path());
        ASSERT_EQ(faulty.status, 0);
        EXPECT_NE(first_difference(r.picture, faulty.out), "");
        dir.write("faulty.ppm", faulty.out);
        const program_result delta =
            run_program(program_path("imgdelta"), {"picture.ppm", "faulty.ppm"}, "", dir.path());
        if (std::string(bit) == "22") {
            EXPECT_NE(delta.err, no_difference(r.picture));
        }
    }
}

// The size comes from the run: the header that scenepack --size writes, or
// 320 x 240 without one.
TEST(Rendering, AnySizeFromTheRun) {
    const std::string scene = file_text(fs::path(SCENE_DIR) / "intersections.txt");
    for (const char* size : {"1x1", "17x3", "3x17"}) {
        SCOPED_TRACE(size);
        expect_same_pictures(scene, size);
    }
    temp_dir dir;
    dir.write("scene.bin", run_program(program_path("scenepack"), {}, scene).out);
    const program_result run =
        run_program(program_path("simulate"), {RAYTRACE_IMAGE, "scene.bin", "picture.ppm"}, "", dir.path());
    EXPECT_EQ(run.status, 0);
    const program_result reference =
        run_program(helper_path("raytrace_reference"), {"scene.bin"}, "", dir.path());
    EXPECT_EQ(picture_size(dir.read("picture.ppm")), "320x240");
    EXPECT_EQ(first_difference(dir.read("picture.ppm"), reference.out), "");
}

// A size with no room in the memory, or no size at all, is a one-line error
// comment and no pixels from the ray tracer, which has no exit status; the
// reference writes the same comment and fails.
TEST(Rendering, ASizeWithoutRoomIsAnErrorOnBothSides) {
    const std::string scene_text = file_text(fs::path(SCENE_DIR) / "demo.txt");
    const std::string scene = run_program(program_path("scenepack"), {}, scene_text).out;
    const struct {
        int32_t width, height;
        const char* comment;
    } cases[] = {
        {1000, 1000, "# error: a picture of 1000 x 1000 pixels does not fit in memory (at most 978944)\n"},
        {978945, 1, "# error: a picture of 978945 x 1 pixels does not fit in memory (at most 978944)\n"},
        {1, 978945, "# error: a picture of 1 x 978945 pixels does not fit in memory (at most 978944)\n"},
        {65536, 65536,
         "# error: a picture of 65536 x 65536 pixels does not fit in memory (at most 978944)\n"},
        {0, 5, "# error: 0 x 5 is no picture size\n"},
        {-3, 4, "# error: -3 x 4 is no picture size\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        temp_dir dir;
        // scenepack refuses the sizes below 1: the header written by hand.
        dir.write("scene.bin", words_to_bytes({0x7FC5495A, static_cast<uint32_t>(c.width),
                                               static_cast<uint32_t>(c.height)}) +
                                   scene);
        for (const std::string& engine : engines) {
            const program_result run = run_program(
                program_path("simulate"),
                {std::string("--engine=") + engine, RAYTRACE_IMAGE, "scene.bin", "p.ppm"}, "", dir.path());
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(dir.read("p.ppm"), c.comment) << engine;
        }
        const program_result reference =
            run_program(helper_path("raytrace_reference"), {"scene.bin"}, "", dir.path());
        EXPECT_EQ(reference.status, 1);
        EXPECT_EQ(reference.out, c.comment);
        EXPECT_EQ("# error: " + reference.err.substr(std::string("raytrace_reference: ").size()), c.comment);
    }
}

// The sizes that did not fit the old whole-picture buffer: the demo scene at
// 640 x 480 (about 700 million instructions) on both engines, at 1024 x 768
// on the fast one.
TEST(Rendering, LargePicturesEqualTheReference) {
#ifndef LARGE_PICTURES
    GTEST_SKIP() << "the sanitizer build renders no large pictures";
#endif
    const std::string scene = file_text(fs::path(SCENE_DIR) / "demo.txt");
    expect_same_pictures(scene, "640x480");
    temp_dir dir;
    const rendering r = render(scene, engines.front(), dir, "1024x768");
    EXPECT_EQ(picture_size(r.picture), "1024x768");
    EXPECT_EQ(r.delta, no_difference(r.picture));
    EXPECT_EQ(first_difference(r.picture, r.reference), "");
}

TEST(Rendering, ReferenceNamesWhatIsWrong) {
    temp_dir dir;
    dir.write("short.bin", std::string(20, '\0'));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"missing.bin"}, "raytrace_reference: cannot open missing.bin: No such file or directory\n"},
        {{"short.bin"}, "raytrace_reference: short.bin ends inside the scene\n"},
        {{"--size=0x5", "short.bin"}, "raytrace_reference: bad size '0x5' (WxH, 1 to 4096 each)\n"},
        {{"--flip-mul-bit=32", "short.bin"}, "raytrace_reference: bad bit '32' (0 to 31)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const program_result r = run_program(helper_path("raytrace_reference"), c.args, "", dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message);
    }
}

}  // namespace
