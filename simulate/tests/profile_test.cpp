// simulate --profile, --profile-folded, --flame and --timing through the real
// binary, on every engine: a program of known shape counted by hand, the
// files' forms, and the errors of the options and of the timing model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulate/profiler/timing_model.h"
#include "simulate/tests/assembled.h"
#include "simulate/tests/engine_choice.h"
#include "testing/run_program.h"

namespace {

// main calls recurse, which calls itself three times deep (26
// instructions), then loops: a loop whose two LOADs share a line of the data
// model and miss every time (5 rounds, the second LOAD's result read at
// once), and one that calls far, 4096 words on, so that the fetches of floop
// and far evict each other (5 rounds).
const char known_program[] = R"(
main:   ADDI  r62, r0, 2000
        ADDI  r10, r0, 3
        CALL  recurse
        CALL  loops
end:    HALT
recurse:
        BEI   r10, 0, done
        ADDI  r62, r62, -1
        STORE r63, 0(r62)
        ADDI  r10, r10, -1
        CALL  recurse
        LOAD  r63, 0(r62)
        ADDI  r62, r62, 1
done:   RET
loops:  ADDI  r1, r0, 5
lloop:  LOAD  r2, 3000(r0)
        LOAD  r3, 7096(r0)
        ADD   r4, r2, r3
        ADDI  r1, r1, -1
        BNEI  r1, 0, lloop
        ADDI  r1, r0, 5
floop:  JAL   r61, far
        ADDI  r1, r1, -1
        BNEI  r1, 0, floop
        RET
        .org  floop + 4096
far:    JR    r61, 0
)";

const char known_model[] = R"(# a pipeline of the tests
clock_mhz = 50
cycles.LOAD = 2          # one cycle more than the others
penalty.taken_branch = 2
penalty.jump = 1
penalty.load_use = 3
penalty.FERR = 10
penalty.PFERR = 5
penalty.LERR = 20
)";

program_result simulate(const temp_dir& dir, std::vector<std::string> options,
                        const std::string& answers = "") {
    for (const char* file : {"known.bin", "in.bin", "out.bin"}) options.push_back(file);
    return run_program(program_path("simulate"), simulate_args(options), answers, dir.path());
}

void write_known(const temp_dir& dir) {
    write_assembled(dir, "known.bin", known_program);
    dir.write("in.bin", "");
    dir.write("model.txt", known_model);
}

TEST(Profile, AProgramOfKnownShapeCountedByHand) {
    temp_dir dir;
    write_known(dir);
    const program_result r = simulate(
        dir, {"--profile=p.txt", "--profile-folded=f.txt", "--timing=model.txt", "--stats-json=s.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // TOTAL 79: main 5, recurse 3 x 8 + 2, loops 1 + 5 x 5 + 1 + 5 x 3 + 1, far 5.
    EXPECT_EQ(dir.read("f.txt"),
              "main 5\nmain;loops 43\nmain;loops;far 5\nmain;recurse 8\nmain;recurse;recurse 8\n"
              "main;recurse;recurse;recurse 8\nmain;recurse;recurse;recurse;recurse 2\n");
    // 79 + 13 LOADs + 2 x 10 taken (BEI once, each BNEI 4 times, HALT) + 20
    // JAL and JR + 3 x 5 load uses + 10 x 32 FERR + 5 x 16 PFERR + 20 x 10 LERR.
    EXPECT_NE(r.out.find("TOTAL :                     79  \nFERR  :                     32  \n"
                         "PFERR :                     16  \nLERR  :                     10  \n"
                         "estimated cycles: 747\nCPI: 9.456\ntime at 50 MHz: 0.000014940 s\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(dir.read("s.json").find("\"taken_branches\": 10, \"jumps\": 20, \"load_uses\": 5,"),
              std::string::npos);
    const std::string report = dir.read("p.txt");
    for (
        const char* line : {
            "image 16724 ",
            "TOTAL 79\nFERR 32\nPFERR 16\nLERR 10\ncycles 747 (50 MHz)\n",
            // function, self, self%, total%, inclusive, incl%, calls, FERR, PFERR, LERR, cycles, cycles%
            "\n          43   54.43   54.43            48  60.76            1         15          6         10"
            "           470    62.92  loops\n",
            "\n          26   32.91   87.34            26  32.91            4          8          3          0"
            "           133    17.80  recurse\n",
            "\n           5    6.33   93.67            79 100.00            0",
            // recurse, called 3 times by itself and once by main, calls itself 3 times for 18 instructions
            "                                             3      recurse [2]\n"
            "                                             1      main [3]\n"
            "[2]              26            26            4  recurse [2]\n"
            "                               18            3      recurse [2]\n",
            // the two LOADs: 5 executions, 5 LERR each; the second's load use costs 3 more a round
            "\n        14            5          1          0          5        120\n"
            "        15            5          1          0          5        135\n",
            // floop misses after each BNEI and its first time, far at every call
            "\n        20            5          5          4          0         80\n",
            "\n      4116            5          5          5          0         85\n",
        })
        EXPECT_NE(report.find(line), std::string::npos) << line << "in\n" << report;
}

TEST(Profile, JsonFlameGraphAndAnAbortedRun) {
    temp_dir dir;
    write_known(dir);
    ASSERT_EQ(simulate(dir, {"--profile=p.json", "--profile-format=json", "--flame=f.svg"}).status, 0);
    const std::string json = dir.read("p.json");
    for (const char* item :
         {"{\"image\": \"known.bin\", \"image_bytes\": 16724, \"image_checksum\": \"0x",
          "\"ended\": true,\n \"TOTAL\": 79, \"FERR\": 32, \"PFERR\": 16, \"LERR\": 10,",
          "{\"name\": \"far\", \"start\": 4116, \"end\": 1048576, \"self\": 5, \"inclusive\": 5, "
          "\"calls\": 5, \"FERR\": 5, \"PFERR\": 5, \"LERR\": 0, \"callers\": [{\"name\": \"loops\", "
          "\"calls\": 5}], \"callees\": []}",
          "{\"stack\": [\"main\", \"loops\", \"far\"], \"instructions\": 5}",
          "{\"address\": 4116, \"executions\": 5, \"FERR\": 5, \"PFERR\": 5, \"LERR\": 0}]}\n"})
        EXPECT_NE(json.find(item), std::string::npos) << item << " in\n" << json;
    const program_result valid = run_program("/usr/bin/xmllint", {"--noout", "f.svg"}, "", dir.path());
    EXPECT_EQ(valid.status, 0) << valid.err;
    EXPECT_NE(dir.read("f.svg").find("<title>recurse: 26 instructions, 32.91%, 8 of them its own</title>"),
              std::string::npos);
    // Stopped after 20 instructions and aborted: the profile of those, and no statistics.
    const program_result aborted =
        simulate(dir, {"-n", "20", "--profile=a.txt", "--profile-folded=a.folded"}, "a");
    EXPECT_EQ(aborted.status, 0);
    EXPECT_EQ(aborted.out.find("TOTAL"), std::string::npos);
    EXPECT_NE(dir.read("a.txt").find(": the run was aborted, these are its counts so far\n"),
              std::string::npos);
    // main's first three, each recurse down to its call (5), the deepest's two.
    EXPECT_EQ(dir.read("a.folded"),
              "main 3\nmain;recurse 5\nmain;recurse;recurse 5\nmain;recurse;recurse;recurse 5\n"
              "main;recurse;recurse;recurse;recurse 2\n");
}

TEST(Profile, WithoutAMapFunctionsAreNamedByTheirStart) {
    temp_dir dir;
    write_known(dir);
    std::filesystem::remove(dir / "known.bin.map");
    ASSERT_EQ(simulate(dir, {"--profile-folded=f.txt"}).status, 0);
    EXPECT_EQ(dir.read("f.txt"),
              "@0 5\n@0;@13 43\n@0;@13;@4116 5\n@0;@5 8\n@0;@5;@5 8\n@0;@5;@5;@5 8\n@0;@5;@5;@5;@5 2\n");
}

TEST(Profile, WrongOptionsAndOutputsAreNamed) {
    temp_dir dir;
    write_known(dir);
    const struct {
        std::vector<std::string> options;
        std::string error;
        int status;
    } cases[] = {
        {{"--profile-format=xml", "--profile=p"},
         "simulate: unknown profile format 'xml' (text or json)\n"
         "Try 'simulate --help' for more information.\n",
         1},
        {{"--profile-format=json"},
         "simulate: --profile-format needs --profile\n"
         "Try 'simulate --help' for more information.\n",
         1},
        {{"--profile=in.bin"}, "simulate: cannot write in.bin: it is the read_file in.bin\n", 1},
        {{"--profile-folded=out.bin"}, "simulate: cannot write out.bin: it is the write_file out.bin\n", 1},
        {{"--flame=known.bin.map"},
         "simulate: cannot write known.bin.map: it is the symbol map known.bin.map\n",
         1},
        {{"--profile=x", "--flame=x"}, "simulate: cannot write x: it is the profile x\n", 1},
        {{"--profile=no/p.txt"}, "simulate: cannot write no/p.txt: No such file or directory\n", 1},
        {{"--timing=none.txt"}, "simulate: cannot read none.txt: No such file or directory\n", 1},
    };
    for (const auto& c : cases) {
        const program_result r = simulate(dir, c.options);
        EXPECT_EQ(r.status, c.status) << c.error;
        EXPECT_EQ(r.err, c.error);
        EXPECT_FALSE(dir.exists("x")) << c.error;
        EXPECT_FALSE(dir.exists("out.bin")) << c.error;  // refused before write_file is made
    }
    EXPECT_EQ(dir.read("in.bin"), "");
}

TEST(TimingModel, ReadsEveryKeyAndTheMostSpecificCyclesWin) {
    const timing_reading read = read_timing_model(
        "clock_mhz = 62.5\ncycles.default = 3\ncycles.calc=4\ncycles.SLL = 2\ncycles.sll3 = 5\ncycles.JAL = 7\n"
        "  # a comment\n\npenalty.jump = 1\npenalty.LERR = 9  # trailing\n",
        "m.txt");
    ASSERT_EQ(read.error, "");
    const timing_model& m = read.model;
    EXPECT_EQ(m.clock_mhz, 62.5);
    EXPECT_EQ(m.opcode_cycles[0], 3u);     // ADDI: the default
    EXPECT_EQ(m.opcode_cycles[14], 7u);    // JAL
    EXPECT_EQ(m.function_cycles[0], 4u);   // ADD: CALC's
    EXPECT_EQ(m.function_cycles[5], 4u);   // an undefined code: CALC's too
    EXPECT_EQ(m.function_cycles[8], 2u);   // SLL0: the group's
    EXPECT_EQ(m.function_cycles[11], 5u);  // SLL3: its own
    EXPECT_EQ(m.jump, 1u);
    EXPECT_EQ(m.lerr, 9u);
    EXPECT_EQ(m.taken_branch, 0u);
    EXPECT_EQ(instruction_weights(m)[14], 8u);  // JAL's cycles and the jump penalty
}

TEST(TimingModel, ErrorsNameTheFileLineAndKey) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"cycles.ADD = 1\n", "m.txt: no clock_mhz line"},
        {"clock_mhz = 0\n", "m.txt:1: clock_mhz: '0' is not a clock above 0 and up to 1000000 MHz"},
        {"clock_mhz = fast\n", "m.txt:1: clock_mhz: 'fast' is not a clock above 0 and up to 1000000 MHz"},
        {"clock_mhz = 1\ncycles.FOO = 1\n", "m.txt:2: unknown key 'cycles.FOO': no such mnemonic"},
        {"clock_mhz = 1\npenalty.cache = 1\n",
         "m.txt:2: unknown key 'penalty.cache' (penalty.taken_branch, jump, load_use, FERR, PFERR, LERR)"},
        {"clock_mhz = 1\n\nspeed = 2\n", "m.txt:3: unknown key 'speed'"},
        {"clock_mhz = 1\ncycles.ADD = -1\n",
         "m.txt:2: cycles.ADD: '-1' is not a whole number from 0 to 10000"},
        {"clock_mhz = 1\ncycles.ADD = 10001\n",
         "m.txt:2: cycles.ADD: '10001' is not a whole number from 0 to 10000"},
        {"clock_mhz = 1\npenalty.jump =\n",
         "m.txt:2: penalty.jump: '' is not a whole number from 0 to 10000"},
        {"clock_mhz = 1\nclock_mhz = 2\n", "m.txt:2: clock_mhz is given twice"},
        {"clock_mhz = 1\ncycles ADD 1\n", "m.txt:2: 'cycles ADD 1' is not 'key = value'"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_timing_model(c.text, "m.txt").error, c.error) << c.text;
}

}  // namespace
