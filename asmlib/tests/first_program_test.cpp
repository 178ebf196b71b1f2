// docs/first-program.md, replayed: its program is written, assembled, run
// and debugged as the walk-through shows, and each output is the one shown.
#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/manual_block.h"
#include "testing/run_program.h"

namespace {

// simulate's engine option, as the other tests of the library take it.
std::string engine_option() {
    const char* engine = std::getenv("SIMULATE_ENGINE");
    return engine ? std::string(" --engine=") + engine : "";
}

TEST(FirstProgram, TheWalkThroughRunsAsShown) {
    const std::string doc = file_text(DOCS_DIR "/first-program.md");
    const std::string source = block_with(doc, "; fib.s:");
    ASSERT_NE(source, "");
    temp_dir dir;
    dir.write("fib.s", source);
    const std::string bin = program_path("assemble").substr(0, program_path("assemble").rfind('/'));
    auto shell = [&](const std::string& command) {
        return run_program("/bin/sh", {"-c", "PATH=\"$0:$PATH\"; " + command, bin}, "", dir.path());
    };

    // Assembling and running: the session's commands, with what cat shows.
    const std::string session = block_with(doc, "$ cat out.txt");
    const program_result run = shell("assemble fib.s -o fib.bin && echo 20 > n.txt && simulate" +
                                     engine_option() + " fib.bin n.txt out.txt > stats.txt && cat out.txt");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(session,
              "$ assemble fib.s -o fib.bin\n$ echo 20 > n.txt\n$ simulate fib.bin n.txt out.txt > stats.txt\n"
              "$ cat out.txt\n" +
                  run.out);
    EXPECT_NE(dir.read("stats.txt").find("TOTAL :                 263059"), std::string::npos)
        << "the count the walk-through gives";

    // The listing, from the command its block shows.
    const std::string listing = block_with(doc, "$ disasm fib.bin");
    const std::string listing_command = listing.substr(2, listing.find('\n') - 2);
    EXPECT_EQ(shell(listing_command).out, listing.substr(listing.find('\n') + 1));

    // The debugging session: its commands fed to the console, whose echo
    // makes the whole transcript.
    const std::string transcript = block_with(doc, "$ simulate -d fib.bin");
    std::string commands;
    for (size_t at = 0; (at = transcript.find("(simulate) ", at)) != std::string::npos;) {
        at += 11;
        commands += transcript.substr(at, transcript.find('\n', at) + 1 - at);
    }
    dir.write("commands.txt", commands);
    const program_result debugged =
        shell("simulate" + engine_option() + " -d fib.bin n.txt out.txt < commands.txt");
    EXPECT_EQ(debugged.err, "");
    EXPECT_EQ("$ simulate -d fib.bin n.txt out.txt\n" + debugged.out, transcript);
    EXPECT_EQ(dir.read("out.txt"), "fib(20) = ");
}

}  // namespace
