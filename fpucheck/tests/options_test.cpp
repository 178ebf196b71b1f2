// fpucheck's command line: what each option sets, and the values refused.
#include "fpucheck/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpucheck/tests/stand_in.h"

namespace {

std::optional<run_options> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "fpucheck");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    std::optional<run_options> options = parse_options(static_cast<int>(args.size()), argv.data());
    testing::internal::GetCapturedStderr();
    return options;
}

TEST(Options, NoneIsTheClassicRun) {
    const std::vector<std::vector<std::string>> classic = {{}, {"ignored", "arguments"}, {"--"}};
    for (const std::vector<std::string>& args : classic) {
        std::optional<run_options> o = parse(args);
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->any);
        EXPECT_FALSE(o->bounded());
        EXPECT_FALSE(o->seed);
        EXPECT_EQ(o->operations, std::vector<operation>{operation::add});
        EXPECT_EQ(o->batch, 1u);
        EXPECT_EQ(o->jobs, 1);
    }
}

TEST(Options, EachSetsItsValue) {
    std::optional<run_options> o =
        parse({"--seed", "4294967295", "--pairs=1000", "--seconds", "2.5", "--op", "fsqrt,fadd",
               "--max-error", "50", "--batch", "4096", "--jobs", "256", "--cycle-timeout", "0.5"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->any);
    EXPECT_TRUE(o->bounded());
    EXPECT_EQ(o->seed, 4294967295u);
    EXPECT_EQ(o->pairs, 1000u);
    EXPECT_EQ(o->seconds, 2.5);
    // In the order of the evaluation, whatever the order given.
    EXPECT_EQ(o->operations, (std::vector<operation>{operation::add, operation::sqrt}));
    EXPECT_EQ(o->max_error, 50.0);
    EXPECT_EQ(o->batch, 4096u);
    EXPECT_EQ(o->jobs, 256);
    EXPECT_EQ(o->cycle_limit(), 0.5);

    o = parse({"--op", "all", "--seed", "0"});
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->bounded());
    EXPECT_EQ(o->cycle_limit(), 0);  // an endless run waits as the classic one does
    EXPECT_EQ(parse({"--pairs", "1"})->cycle_limit(), run_options::default_cycle_timeout);
    EXPECT_EQ(o->seed, 0u);
    EXPECT_EQ(o->operations.size(), 5u);
    EXPECT_TRUE(parse({"--help"})->help);
}

TEST(Options, BadValuesAreRefused) {
    // clang-format off
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--seed", "4294967296"}, {"--seed", "-1"}, {"--seed", "12x"}, {"--seed", ""}, {"--seed", " 1"},
             {"--pairs", "0"}, {"--pairs", "18446744073709551616"}, {"--pairs", "1e6"},
             {"--seconds", "0"}, {"--seconds", "-1"}, {"--seconds", "inf"}, {"--seconds", "nan"},
             {"--seconds", "2s"}, {"--op", "fdiv"}, {"--op", "fadd,"}, {"--op", "FADD"}, {"--op", ""},
             {"--max-error", "0"}, {"--batch", "0"}, {"--batch", "1048577"}, {"--jobs", "0"},
             {"--jobs", "257"}, {"--cycle-timeout", "0"}, {"--cycle-timeout", "1m"}, {"--seed"},
             {"--bogus"}, {"-x"}}) {
        // clang-format on
        EXPECT_FALSE(parse(args)) << args[0] << " " << args.back();
    }
}

TEST(Options, MistakesAreNamedBeforeAnythingHappens) {
    struct case_ {
        std::vector<std::string> args;
        std::string message;
    };
    for (const case_& c : {
             case_{{"--batch", "0"}, "fpucheck: --batch wants a whole number from 1 to 1048576: '0'\n"},
             case_{{"--op", "fdiv"},
                   "fpucheck: --op wants fadd, fsub, fmul, finv, fsqrt, a list of them or all: 'fdiv'\n"},
             case_{{"--bogus"}, "fpucheck: unknown option '--bogus'\n"},
             case_{{"--pairs"}, "fpucheck: option '--pairs' needs a value\n"},
         }) {
        temp_dir dir;
        put_stand_in(dir, "exit 0\n");
        program_result r = fpucheck(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message + "Try 'fpucheck --help' for more information.\n");
        EXPECT_FALSE(dir.exists("fpucheck.lock"));
        EXPECT_FALSE(dir.exists("input.bin"));
    }
}

TEST(Options, HelpNamesEveryOption) {
    temp_dir dir;
    program_result r = fpucheck(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* option :
         {"--seed", "--pairs", "--seconds", "--op", "--max-error", "--batch", "--jobs", "--cycle-timeout"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
