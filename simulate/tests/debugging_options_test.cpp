// The debugging options of simulate, through the real binary: stops at
// breakpoints, watched words and the instruction limit, the trace, the JSON
// statistics, and the step command left out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assemble/assembler.h"
#include "isa/symbol_map.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

const std::string separator(64, '-');
const std::string prompt = "press 'c' to continue step-mode, 'b' to break, 'a' to abort.\n";

// A loop that stores its count in `cell` three times, then ends.
const std::string counting_loop = R"(
        ADDI r4, r0, 3
loop:   ADDI r1, r1, 1
        STORE r1, cell(r0)
        BL r1, r4, loop
end:    BE r0, r0, end
cell:   .word 7
cell_count = 1
)";

// Writes image.bin, its map image.bin.map unless told not to, and an empty
// in.bin.
void write_program(const temp_dir& dir, const std::string& source, bool with_map = true,
                   bool with_prefix = false) {
    assembly program = assemble(source);
    for (const assembly_error& e : program.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
    dir.write("image.bin", image_bytes(program, with_prefix));
    // A label after the last word of a full memory, as the map can name one.
    program.map.symbols.push_back({"top", memory_words, symbol_kind::data});
    if (with_map) dir.write("image.bin.map", symbol_map_text(program.map));
    dir.write("in.bin", "");
}

program_result simulate(const temp_dir& dir, std::vector<std::string> options,
                        const std::string& answers = "") {
    for (const char* file : {"image.bin", "in.bin", "out.bin"}) options.push_back(file);
    return run_program(program_path("simulate"), simulate_args(options), answers, dir.path());
}

// The first lines of each stop: "pc : ..." and the message.
std::vector<std::string> stops(const std::string& out) {
    std::vector<std::string> found;
    for (size_t at = 0; (at = out.find("pc : ", at)) != std::string::npos;) {
        size_t end = out.find(separator, at);
        found.push_back(out.substr(at, end - at));
        at = end;
    }
    return found;
}

TEST(DebuggingOptions, HelpNamesEveryOptionAndVersionExitsZero) {
    program_result help = run_program(program_path("simulate"), {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--break", "--watch", "--max-instructions", "--trace=", "--trace-from", "--trace-limit",
          "--no-step-command", "--stats-json", "--profile=", "--profile-format", "--profile-folded",
          "--flame", "--timing", "--engine", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run_program(program_path("simulate"), {"-h"}).out, help.out);
    program_result version = run_program(program_path("simulate"), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("simulate ", 0), 0u);
}

TEST(DebuggingOptions, WrongValuesAreNamedAndNothingIsWritten) {
    const std::string try_help = "Try 'simulate --help' for more information.\n";
    temp_dir dir;
    write_program(dir, counting_loop);
    const struct {
        std::vector<std::string> options;
        std::string error;
    } cases[] = {
        {{"-b", "nowhere"}, "simulate: --break: no label 'nowhere' in the symbol map\n"},
        {{"--watch=1048576"}, "simulate: --watch: '1048576' lies outside the memory (0 to 1048575)\n"},
        {{"-b", "1x"}, "simulate: --break: '1x' is neither an address nor a label\n"},
        // A number out of the memory is refused by one message, however long.
        {{"-b", "4294967312"}, "simulate: --break: '4294967312' lies outside the memory (0 to 1048575)\n"},
        {{"-b", "99999999999999999999999"},
         "simulate: --break: '99999999999999999999999' lies outside the memory (0 to 1048575)\n"},
        {{"-b", "-1"}, "simulate: --break: '-1' lies outside the memory (0 to 1048575)\n"},
        // And so is a label past the last word of a full memory, as its number is.
        {{"-b", "top"}, "simulate: --break: 'top' lies outside the memory (0 to 1048575)\n"},
        {{"-b", "loop+1048575"},
         "simulate: --break: 'loop+1048575' lies outside the memory (0 to 1048575)\n"},
        {{"-b", "cell_count"}, "simulate: --break: 'cell_count' is a constant, not a label\n"},
        {{"-t", "t.txt", "--trace-limit", "0"},
         "simulate: --trace-limit '0' is not a count above 0\n" + try_help},
        {{"-t", "t.txt", "--trace-from", "nowhere"},
         "simulate: --trace-from: no label 'nowhere' in the symbol map\n"},
        {{"-n", "0"}, "simulate: --max-instructions '0' is not a count above 0\n" + try_help},
        {{"-n", "-5"}, "simulate: --max-instructions '-5' is not a count above 0\n" + try_help},
        {{"--trace-from", "loop"}, "simulate: --trace-from needs --trace\n" + try_help},
        {{"-t", "no/such/dir/t.txt"},
         "simulate: cannot write no/such/dir/t.txt: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        program_result r = simulate(dir, c.options);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.error);
        EXPECT_FALSE(dir.exists("out.bin"));
    }
    std::filesystem::remove(dir / "image.bin.map");  // a label needs a map
    EXPECT_EQ(simulate(dir, {"-b", "loop"}).err,
              "simulate: --break: no label 'loop': the image has no symbol map\n");
}

// A FIFO or a device named IMAGE.map is not opened for reading (a FIFO
// that nobody writes would hold the run up): it is named, and the run goes
// on without a map, with every option that reads one.
TEST(DebuggingOptions, AMapThatIsNoRegularFileIsLeftAlone) {
    temp_dir dir;
    write_program(dir, counting_loop, false);
    const int reader = dir.fifo_reader("image.bin.map");
    const struct {
        std::vector<std::string> options;
        std::string input;
    } cases[] = {{{"-b", "3"}, "b b b b\n"},
                 {{"-t", "t.txt"}, ""},
                 {{"-d"}, "c\n"},
                 {{"--listing", "-b", "1"}, "b b b b\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        program_result r = simulate(dir, c.options, c.input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "simulate: image.bin.map is not a regular file (a FIFO); running without it\n");
        EXPECT_NE(r.out.find("TOTAL"), std::string::npos);
    }
    close(reader);
}

TEST(DebuggingOptions, ABreakpointByLabelStopsBeforeItsInstructionEachTime) {
    temp_dir dir;
    write_program(dir, counting_loop);
    program_result r = simulate(dir, {"--break=loop"}, "b b c b");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(stops(r.out), (std::vector<std::string>{
                                "pc : 1, inst : 0x00040003\nMessage: Breakpoint at 1 (loop) detected\n",
                                "pc : 1, inst : 0xA044FFFD\nMessage: Breakpoint at 1 (loop) detected\n",
                                "pc : 1, inst : 0xA044FFFD\nMessage: Breakpoint at 1 (loop) detected\n",
                                "pc : 2, inst : 0x00410001\n",  // the step after 'c'
                            }));
    EXPECT_NE(r.out.find("TOTAL :                     11"), std::string::npos);
    // By number, where the run starts: a stop before anything has run.
    EXPECT_EQ(stops(simulate(dir, {"-b", "0x0"}, "b").out),
              std::vector<std::string>{"pc : 0, inst : 0x00000000\nMessage: Breakpoint at 0 detected\n"});
}

TEST(DebuggingOptions, AWatchStopsAfterTheStoreWithTheOldAndNewValue) {
    temp_dir dir;
    write_program(dir, counting_loop);
    program_result r = simulate(dir, {"-w", "cell", "--watch", "end"}, "b b b");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(stops(r.out),
              (std::vector<std::string>{
                  "pc : 3, inst : 0x30010005\nMessage: Watchpoint at 5 (cell): 0x00000007 -> 0x00000001\n",
                  "pc : 3, inst : 0x30010005\nMessage: Watchpoint at 5 (cell): 0x00000001 -> 0x00000002\n",
                  "pc : 3, inst : 0x30010005\nMessage: Watchpoint at 5 (cell): 0x00000002 -> 0x00000003\n",
              }));
    EXPECT_NE(r.out.find("TOTAL"), std::string::npos);
}

// `yes a | simulate -n N` bounds a run; 'b' gives it N more.
TEST(DebuggingOptions, TheLimitStopsEveryNInstructions) {
    temp_dir dir;
    write_program(dir, "loop: ADDI r1, r1, 1\n      BE r0, r0, loop\n");
    program_result aborted = simulate(dir, {"-n", "5"}, "a");
    EXPECT_EQ(aborted.status, 0);
    EXPECT_EQ(stops(aborted.out),
              std::vector<std::string>{"pc : 1, inst : 0x00410001\nMessage: Instruction limit reached\n"});
    EXPECT_NE(aborted.out.find("r1 : 00000003"), std::string::npos);
    EXPECT_EQ(aborted.out.find("TOTAL"), std::string::npos);

    program_result twice = simulate(dir, {"--max-instructions=5"}, "b a");
    EXPECT_EQ(stops(twice.out), (std::vector<std::string>{
                                    "pc : 1, inst : 0x00410001\nMessage: Instruction limit reached\n",
                                    "pc : 0, inst : 0x8000FFFE\nMessage: Instruction limit reached\n",
                                }));
    EXPECT_NE(twice.out.find("r1 : 00000005"), std::string::npos);
}

TEST(DebuggingOptions, NoStepCommandKeepsTheImagesCommandFromRunning) {
    temp_dir dir;
    write_program(dir, counting_loop + ".prefix \"echo listing from the image\"\n", true, true);
    EXPECT_NE(simulate(dir, {"-b", "loop"}, "b").out.find("listing from the image"), std::string::npos);
    program_result r = simulate(dir, {"-b", "loop", "--no-step-command"}, "b");
    EXPECT_EQ(r.out.find("listing from the image"), std::string::npos);
    EXPECT_NE(r.out.find("Message: Breakpoint at 1 (loop) detected\n" + separator + "\n" + separator + "\n"),
              std::string::npos);
}

TEST(DebuggingOptions, StatsJsonHoldsTheTableAndTheSpeed) {
    temp_dir dir;
    write_program(dir, counting_loop);
    program_result r = simulate(dir, {"--stats-json", "stats.json"});
    EXPECT_EQ(r.status, 0);
    const std::string json = dir.read("stats.json");
    for (const char* item :
         {"{\"opcodes\": {\"ADDI\": 4, \"CALC\": 0, \"LOAD\": 0, \"STORE\": 3,", "\"BL\": 3,", "\"FBLE\": 0,",
          "\"JR\": 0},", "\"functions\": {\"ADD\": 0,", "\"SLL0\": 0,", "\"FSQRT\": 0},",
          "\"TOTAL\": 11, \"FERR\": 4, \"PFERR\": 0, \"LERR\": 0,",
          "\"run_time_seconds\": ", "\"instructions_per_second\": "})
        EXPECT_NE(json.find(item), std::string::npos) << item << " in\n" << json;
    EXPECT_EQ(json.back(), '\n');
    // Not after an abort: there are no statistics then.
    EXPECT_FALSE(dir.exists("none.json"));
    simulate(dir, {"-n", "2", "--stats-json", "none.json"}, "a");
    EXPECT_FALSE(dir.exists("none.json"));
    EXPECT_EQ(simulate(dir, {"--stats-json", "no/such/dir.json"}).status, 1);
}

}  // namespace
