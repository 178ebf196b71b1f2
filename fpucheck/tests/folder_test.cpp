// What fpucheck asks of its folder: no links or special files in place of
// its own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "stand_in.h"

namespace {

namespace fs = std::filesystem;

TEST(Folder, LinksAndSpecialFilesAreRefused) {
    enum class planted { link, dangling_link, fifo };
    for (const char* name : {"input.bin", "output.bin"}) {
        for (planted kind : {planted::link, planted::dangling_link, planted::fifo}) {
            temp_dir dir;
            put_stand_in(dir, "exit 0\n");
            if (kind == planted::link) dir.write("victim", "another user's file");
            if (kind == planted::fifo)
                ASSERT_EQ(mkfifo((dir / name).c_str(), 0644), 0);
            else
                fs::create_symlink(dir / "victim", dir / name);
            program_result r = fpucheck(dir);
            std::string what = kind == planted::fifo ? "not a regular file" : "a symbolic link";
            EXPECT_EQ(r.status, 1) << name << " " << what;
            EXPECT_EQ(r.err, std::string("fpucheck: refusing ") + name + ": it is " + what + "\n");
            EXPECT_EQ(r.out, title);
            EXPECT_FALSE(dir.exists("pairs.log"));
            if (kind == planted::link) {
                EXPECT_EQ(dir.read("victim"), "another user's file");
            } else if (kind == planted::dangling_link) {
                EXPECT_FALSE(dir.exists("victim"));
            }
        }
    }
}

TEST(Folder, AResultFileThatIsNoRegularFileIsNotRead) {
    struct case_ {
        std::string body, what;
    };
    for (const case_& c : {case_{"ln -s victim output.bin\n", "a symbolic link"},
                           case_{"mkfifo output.bin\n", "not a regular file"}}) {
        temp_dir dir;
        dir.write("victim", words_to_bytes({0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0}));
        put_stand_in(dir, c.body);
        program_result r = fpucheck(dir);
        EXPECT_EQ(r.status, 1) << c.body;
        EXPECT_EQ(r.out, title);
        EXPECT_EQ(r.err, "fpucheck: refusing output.bin: it is " + c.what + "\n");
    }
}

TEST(Folder, TheResultsOfAnEarlierRunAreNotRead) {
    temp_dir dir;
    dir.write("output.bin", words_to_bytes({0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0}));
    put_stand_in(dir, "exit 0\n");
    program_result r = fpucheck(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "fpucheck: cannot open output.bin: No such file or directory\n");
}

}  // namespace
