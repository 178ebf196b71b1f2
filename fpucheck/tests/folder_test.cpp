// What fpucheck asks of its folder: a lock that keeps a second run out, no
// links or special files in place of its own files, and the two programs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "fpucheck/tests/stand_in.h"

namespace {

namespace fs = std::filesystem;

TEST(Folder, ASecondRunInTheFolderIsRefused) {
    temp_dir dir;
    // The second run starts while the first waits for its simulator.
    put_stand_in(dir, "'" + program_path("fpucheck") +
                          "' > second.out 2> second.err\n"
                          "echo $? > second.status\n"
                          "exit 3\n");
    program_result r = fpucheck(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("second.status"), "1\n");
    EXPECT_EQ(dir.read("second.out"), "");
    EXPECT_EQ(dir.read("second.err"), "fpucheck: another fpucheck run holds fpucheck.lock in this folder\n");
    EXPECT_EQ(dir.read("pairs.log").size(), 8u);  // the second run drew no pair

    // The lock goes with the run that held it; its file stays behind.
    r = fpucheck(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(dir.read("pairs.log").size(), 16u);
    EXPECT_EQ(dir.read("second.err"), "fpucheck: another fpucheck run holds fpucheck.lock in this folder\n");
}

TEST(Folder, LinksAndSpecialFilesAreRefused) {
    enum class planted { link, dangling_link, fifo };
    for (const char* name : {"fpucheck.lock", "input.bin", "output.bin"}) {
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
            // The lock is taken before the title is shown.
            EXPECT_EQ(r.out, std::string(name) == "fpucheck.lock" ? "" : title);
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
    for (const case_& c : {case_{"rm output.bin && ln -s victim output.bin\n", "a symbolic link"},
                           case_{"rm output.bin && mkfifo output.bin\n", "not a regular file"}}) {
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
    put_stand_in(dir, "ls -l output.bin | cut -c1-10 > mode.txt\nexit 0\n");
    program_result r = fpucheck(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "fpucheck: output.bin holds 0 bytes, eight result words need 32\n");
    // The simulator found it emptied, and private to fpucheck's user.
    EXPECT_EQ(dir.read("mode.txt"), "-rw-------\n");
}

TEST(Folder, AnOutputFileThatIsNotItsOwnIsRefused) {
    struct case_ {
        std::string setup, what;
        bool needs_root;
    };
    for (const case_& c :
         {case_{"ln victim output.bin", "a file with other hard links", false},
          case_{"cp victim output.bin && chown 65534 output.bin", "another user's file", true}}) {
        if (c.needs_root && geteuid() != 0) continue;
        temp_dir dir;
        dir.write("victim", "another file");
        put_stand_in(dir, "exit 0\n");
        ASSERT_EQ(run_program("/bin/sh", {"-c", c.setup}, "", dir.path()).status, 0) << c.setup;
        program_result r = fpucheck(dir);
        EXPECT_EQ(r.status, 1) << c.setup;
        EXPECT_EQ(r.out, title);
        EXPECT_EQ(r.err, "fpucheck: refusing output.bin: it is " + c.what + "\n");
        EXPECT_EQ(dir.read("victim"), "another file");
        EXPECT_FALSE(dir.exists("pairs.log"));
    }
}

// Another user plants a link at output.bin as fast as they can, in a shared
// folder with the sticky bit that they own (so that no protection of links
// in such folders applies). fpucheck ran there before and left its
// output.bin; the name never comes free, and the file the link would lead
// to keeps its contents. Run as root, which can play both users.
TEST(Folder, NoOtherUserCanPlantALinkAtTheOutputFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a second user";
    const uid_t other = 65534;
    temp_dir shared, victims;
    victims.write("file", "the victim's file");
    ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
    ASSERT_EQ(chown(shared.path().c_str(), other, other), 0);
    put_programs(shared);
    shared.write("output.bin", "");
    const std::string target = (victims / "file").string();
    const std::string link = (shared / "output.bin").string();
    pid_t planter = fork();
    ASSERT_GE(planter, 0);
    if (planter == 0) {
        if (setgid(other) != 0 || setuid(other) != 0) _exit(1);
        // Bounded, should the test never end it.
        for (long tries = 0; tries < 200000000; ++tries) symlink(target.c_str(), link.c_str());
        _exit(0);
    }
    program_result r = fpucheck(shared, {"--seed", "1", "--pairs", "200"});
    kill(planter, SIGKILL);
    int status;
    waitpid(planter, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the planter ended by itself, with " << status;
    EXPECT_EQ(victims.read("file"), "the victim's file");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(summary_value(r.out, "end"), "all pairs tested");
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST(Folder, MissingProgramsAreNamed) {
    const std::string no_simulator = "fpucheck: cannot run ./simulate: No such file or directory\n";
    const std::string no_test_program = "fpucheck: cannot read fpucheck.bin: No such file or directory\n";
    struct case_ {
        std::string setup, message;
    };
    for (const case_& c : {
             case_{"rm simulate", no_simulator},
             case_{"chmod a-x simulate", "fpucheck: cannot run ./simulate: Permission denied\n"},
             case_{"rm simulate && mkdir simulate", "fpucheck: cannot run ./simulate: Is a directory\n"},
             case_{"rm fpucheck.bin", no_test_program},
             case_{"rm fpucheck.bin && mkdir fpucheck.bin",
                   "fpucheck: cannot read fpucheck.bin: Is a directory\n"},
             case_{"rm simulate fpucheck.bin", no_simulator + no_test_program},
         }) {
        temp_dir dir;
        put_stand_in(dir, "exit 0\n");
        ASSERT_EQ(run_program("/bin/sh", {"-c", c.setup}, "", dir.path()).status, 0) << c.setup;
        program_result r = fpucheck(dir);
        EXPECT_EQ(r.status, 1) << c.setup;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message);
        EXPECT_FALSE(dir.exists("input.bin"));
    }
}

}  // namespace
