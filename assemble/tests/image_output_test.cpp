// Where assemble's image goes: through links that stay links, into devices
// and pipes in place, never over the source; what a failed write says, and
// what a signal leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "testing/run_program.h"

namespace {

namespace fs = std::filesystem;

using names = std::vector<std::string>;

// The image of "GET r1".
const std::string image = words_to_bytes({0x10000470}) + std::string(256, '\0');

// A folder "dev" stands in for /dev, with links into "out".
class AssembleImage : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("prog.s", "GET r1\n");
        fs::create_directory(dir / "dev");
        fs::create_directory(dir / "out");
        dir.write("out/old.bin", "old");
        fs::permissions(dir / "out/old.bin", fs::perms::owner_all);
        ASSERT_EQ(mkfifo((dir / "out/fifo").c_str(), 0600), 0);
        fs::create_symlink("../out/old.bin", dir / "dev/file");
        fs::create_symlink("file", dir / "dev/chain");
        fs::create_symlink("../out/new.bin", dir / "dev/new");
        fs::create_symlink("../out/fifo", dir / "dev/fifo");
        fs::create_symlink("/proc/self/fd/1", dir / "dev/stdout");
        fs::create_symlink("loop", dir / "dev/loop");
    }

    // Runs a shell command in the test's directory; $0 is assemble.
    program_result shell(const std::string& command) {
        return run_program("/bin/sh", {"-c", command, program_path("assemble")}, "", dir.path());
    }

    const names dev_entries{"chain", "fifo", "file", "loop", "new", "stdout"};
    temp_dir dir;
};

// A regular file at the end of the links is replaced; the links stay as they
// were, and no temporary file is left in either folder. The symbol map goes
// beside the image's name as given.
TEST_F(AssembleImage, LinksAreFollowedAndStayLinks) {
    const struct {
        std::string link, file;
        names out;
    } cases[] = {
        {"dev/file", "out/old.bin", {"fifo", "old.bin"}},
        {"dev/chain", "out/old.bin", {"fifo", "old.bin"}},
        {"dev/new", "out/new.bin", {"fifo", "new.bin", "old.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link_text = fs::read_symlink(dir / c.link);
        const program_result r = shell("\"$0\" prog.s -o " + c.link);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(dir.read(c.file), image);
        EXPECT_TRUE(fs::is_symlink(dir / c.link));
        EXPECT_EQ(fs::read_symlink(dir / c.link), link_text);
        EXPECT_TRUE(fs::is_regular_file(dir / (c.link + ".map")));
        fs::remove(dir / (c.link + ".map"));
        EXPECT_EQ(dir.entries("dev"), dev_entries);
        EXPECT_EQ(dir.entries("out"), c.out);
        fs::remove(dir / "out/new.bin");
    }
}

// Devices, pipes and what a link of /proc leads to are written in place:
// `-o /dev/stdout > file` leaves the image in the file and /dev/stdout a link.
TEST_F(AssembleImage, DevicesPipesAndStandardOutputInPlace) {
    const char* commands[] = {
        "{ timeout 10 cat out/fifo > copy & } && \"$0\" prog.s -o dev/fifo && wait && test -p out/fifo && "
        "cat copy",
        "\"$0\" prog.s -o dev/stdout > file && test -L dev/stdout && cat file",
        "\"$0\" prog.s -o /dev/stdout | cat",
        // Last: the system's own link, once the stand-in has shown that it stays.
        "\"$0\" prog.s -o /dev/stdout > file && test -L /dev/stdout && cat file",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const program_result r = shell(command);
        ASSERT_EQ(r.err, "");
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.out, image);
        ASSERT_EQ(dir.entries("dev"), dev_entries);
        ASSERT_EQ(dir.entries("out"), (names{"fifo", "old.bin"}));
    }
    EXPECT_EQ(fs::read_symlink("/dev/stdout"), "/proc/self/fd/1");
}

// Bytes that do not reach the image are an error, also when its reader goes
// away (the image is larger than a pipe holds).
TEST_F(AssembleImage, FailedWritesAreReported) {
    dir.write("large.s", ".space 100000\n");
    const struct {
        std::string command, err;
    } cases[] = {
        {"\"$0\" prog.s -o /dev/full", "assemble: cannot write /dev/full: No space left on device\n"},
        {"{ \"$0\" large.s -o /dev/stdout; echo $? >&3; } | head -c 1 > /dev/null",
         "assemble: cannot write /dev/stdout: Broken pipe\n"},
        {"\"$0\" prog.s -o out", "assemble: cannot write out: Is a directory\n"},
        {"\"$0\" prog.s -o dev/loop", "assemble: cannot write dev/loop: Too many levels of symbolic links\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // assemble's status goes to descriptor 3, here standard output.
        const program_result r = shell("{ " + c.command + " || echo $? >&3; } 3>&1");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "1\n");
        EXPECT_EQ(dir.entries("dev"), dev_entries);
        EXPECT_EQ(dir.entries("out"), (names{"fifo", "old.bin"}));
    }
}

// A replaced image keeps its permission bits; a new one gets 0666 less the umask.
TEST_F(AssembleImage, PermissionBits) {
    const struct {
        std::string command, mode;
    } cases[] = {
        {"chmod 700 prog.bin", "700\n"},
        {"chmod 640 prog.bin", "640\n"},
        {"chmod 604 prog.bin; umask 077", "604\n"},
        {"rm prog.bin; umask 027", "640\n"},
        {"rm prog.bin; umask 0", "666\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        dir.write("prog.bin", "old");
        const program_result r = shell(c.command + "; \"$0\" prog.s -o prog.bin && stat -c %a prog.bin");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.mode);
        EXPECT_EQ(dir.read("prog.bin"), image);
    }
}

// The source named as the image, by its name, a link or another hard link,
// is refused before anything is written.
TEST_F(AssembleImage, SourceIsNeverOverwritten) {
    fs::create_symlink("prog.s", dir / "link.s");
    fs::create_hard_link(dir / "prog.s", dir / "hard.s");
    const struct {
        std::string command, err;
    } cases[] = {
        {"\"$0\" prog.s -o prog.s", "assemble: cannot write prog.s: it is the source file prog.s\n"},
        {"\"$0\" prog.s -o link.s", "assemble: cannot write link.s: it is the source file prog.s\n"},
        {"\"$0\" link.s -o hard.s", "assemble: cannot write hard.s: it is the source file link.s\n"},
        {"\"$0\" /dev/stdin -o /dev/stdout < prog.s 1<> prog.s",
         "assemble: cannot write /dev/stdout: it is the source file /dev/stdin\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const program_result r = shell(c.command);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(dir.read("prog.s"), "GET r1\n");
        EXPECT_EQ(dir.entries(), (names{"dev", "hard.s", "link.s", "out", "prog.s"}));
    }
}

// assemble waits for the rest of its source from a FIFO that the shell holds
// open, with the temporary file beside the old image; the signal ends it with
// 128 + its number, the temporary file gone and the old image untouched. The
// signals of a fault (SIGSEGV, SIGBUS: a stack overflow's) clean up too; the
// sanitizer build's own handlers of those are turned off, as assemble leaves
// a handler it finds alone.
TEST_F(AssembleImage, SignalsRemoveTheTemporaryFile) {
    ASSERT_EQ(mkfifo((dir / "source.s").c_str(), 0600), 0);
    dir.write("prog.bin", "old");
    const struct {
        std::string signal;
        int number;
    } cases[] = {{"INT", 2}, {"TERM", 15}, {"HUP", 1}, {"QUIT", 3}, {"SEGV", 11}, {"ABRT", 6}, {"BUS", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        const program_result r = shell(
            "exec 3<> source.s; ASAN_OPTIONS=$ASAN_OPTIONS:handle_segv=0:handle_sigbus=0 "
            "env --default-signal \"$0\" source.s -o prog.bin & pid=$!; i=0; "
            "held() { ls -A | grep -q '^\\.prog\\.bin\\.'; }; "
            "until held || [ $i -ge 1000 ]; do sleep 0.01; i=$((i + 1)); done; held && echo waiting; "
            "kill -" +
            c.signal + " $pid; wait $pid 2> /dev/null; echo status $?");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "waiting\nstatus " + std::to_string(128 + c.number) + "\n");
        EXPECT_EQ(dir.entries(), (names{"dev", "out", "prog.bin", "prog.s", "source.s"}));
        EXPECT_EQ(dir.read("prog.bin"), "old");
    }
}

}  // namespace
