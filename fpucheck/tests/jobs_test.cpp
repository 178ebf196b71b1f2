// Several simulator runs at once: each in a private folder of its own, which
// goes with the run however it ends, and the user's folder left untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "fpucheck/tests/stand_in.h"

namespace {

namespace fs = std::filesystem;

// fpucheck in `dir` with $TMPDIR at `temporary`.
program_result fpucheck_with_temporary(const temp_dir& dir, const fs::path& temporary,
                                       std::vector<std::string> args) {
    args.insert(args.begin(), {"TMPDIR=" + temporary.string(), program_path("fpucheck")});
    return run_program("/usr/bin/env", args, "", dir.path());
}

TEST(Jobs, EachWorksInAPrivateFolderThatGoesWithTheRun) {
    temp_dir dir;
    put_programs(dir);
    fs::rename(dir / "simulate", dir / "real-simulate");
    // Notes where it runs and what it finds there, in one line (the jobs write
    // at once), then simulates.
    put_stand_in(dir, "echo $(pwd) $(stat -c %a .) $(ls) >> '" + (dir / "folders.log").string() +
                          "'\n"
                          "exec '" +
                          (dir / "real-simulate").string() + "' \"$@\"\n");
    fs::copy_file(program_path("fpucheck.bin"), dir / "fpucheck.bin", fs::copy_options::overwrite_existing);
    fs::create_directory(dir / "tmp");
    program_result r =
        fpucheck_with_temporary(dir, dir / "tmp", {"--jobs", "3", "--pairs", "12", "--seed", "4"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream log(dir.read("folders.log"));
    std::set<std::string> folders;
    int runs = 0;
    for (std::string folder, seen; log >> folder && std::getline(log, seen); ++runs) {
        EXPECT_EQ(folder.rfind((dir / "tmp" / "fpucheck-").string(), 0), 0u) << folder;
        EXPECT_EQ(seen, " 700 fpucheck.bin input.bin output.bin pairs.log simulate");
        folders.insert(folder);
    }
    EXPECT_EQ(runs, 12);  // one pair a run
    EXPECT_EQ(folders.size(), 3u);
    EXPECT_TRUE(dir.entries("tmp").empty());
    // Nothing of the run in the user's folder: neither data files nor lock.
    EXPECT_FALSE(dir.exists("input.bin"));
    EXPECT_FALSE(dir.exists("output.bin"));
    EXPECT_FALSE(dir.exists("fpucheck.lock"));
}

TEST(Jobs, AStopSignalEndsEveryJobWithTheSummary) {
    temp_dir dir;
    // Every job would sleep for half a minute: the signal must end them all.
    put_stand_in(dir, "kill -TERM " + fpucheck_pid + "\nexec sleep 30\n");
    fs::create_directory(dir / "tmp");
    program_result r =
        fpucheck_with_temporary(dir, dir / "tmp", {"--jobs", "4", "--pairs", "100", "--seed", "1"});
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(r.err, "fpucheck: seed 1\n");
    EXPECT_NE(r.out.find("\npairs tested   : 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nend            : stopped by signal 15\n"), std::string::npos) << r.out;
    EXPECT_TRUE(dir.entries("tmp").empty());
}

TEST(Jobs, AReaderThatGoesAwayEndsTheRunTidily) {
    temp_dir dir;
    put_programs(dir);
    fs::create_directory(dir / "tmp");
    std::string run =
        "{ TMPDIR=tmp ./fpucheck --jobs 2 --batch 100 --pairs 100000000 --op all 2> err; "
        "echo $? > status; } | head -c 30 > /dev/null";
    program_result r = run_program("/bin/sh", {"-c", run}, "", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("status"), "2\n");
    std::string err = dir.read("err");
    EXPECT_EQ(err.substr(err.find('\n') + 1), "fpucheck: cannot write standard output: Broken pipe\n");
    EXPECT_TRUE(dir.entries("tmp").empty());
}

TEST(Jobs, AFolderThatCannotBeMadeIsNamed) {
    temp_dir dir;
    put_stand_in(dir, "exit 0\n");
    program_result r = fpucheck_with_temporary(dir, dir / "missing", {"--jobs", "2", "--pairs", "5"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    std::string message =
        "fpucheck: cannot create a folder like " + (dir / "missing").string() + "/fpucheck-";
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
}

}  // namespace
