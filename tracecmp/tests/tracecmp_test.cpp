// tracecmp through the real binary, on traces that simulate --trace writes
// of the bundled examples, and on board forms of them cut from those.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "testing/run_program.h"

namespace {

const std::string histogram = EXAMPLE_IMAGE_DIR "/histogram.bin";
const std::string mandelbrot = EXAMPLE_IMAGE_DIR "/mandelbrot.bin";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> columns_of(const std::string& line) {
    std::vector<std::string> columns;
    size_t at = 0;
    for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
        columns.push_back(line.substr(at, tab - at));
    columns.push_back(line.substr(at));
    return columns;
}

// The trace with only the columns `keep` (indices of the full line).
std::string cut(const std::string& trace, const std::vector<int>& keep) {
    std::string text;
    for (const std::string& line : lines_of(trace)) {
        std::vector<std::string> columns = columns_of(line);
        for (size_t i = 0; i < keep.size(); ++i)
            text += (i ? "\t" : "") + columns[static_cast<size_t>(keep[i])];
        text += "\n";
    }
    return text;
}

// The trace of an example run as simulate writes it, every stop answered b.
std::string trace_of(const std::string& image, const std::string& input) {
    temp_dir dir;
    dir.write("input", input);
    program_result r = run_program(program_path("simulate"), {"-t", "trace", image, "input", "/dev/null"},
                                   "b\nb\nb\n", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    return dir.read("trace");
}

const std::string& histogram_trace() {
    static const std::string trace = [] {
        std::ifstream text(EXAMPLE_SOURCE_DIR "/histogram.txt", std::ios::binary);
        return trace_of(histogram, std::string(std::istreambuf_iterator<char>(text), {}));
    }();
    return trace;
}

// The start of a row of the report: its mark and its line number.
std::string row_start(char mark, int line) {
    std::ostringstream start;
    start << mark << " " << std::setw(8) << line << " ";
    return start.str();
}

program_result tracecmp(const temp_dir& dir, const std::vector<std::string>& args) {
    return run_program(program_path("tracecmp"), args, "", dir.path());
}

TEST(Tracecmp, ATraceAgreesWithItsBoardForms) {
    for (const std::string& trace : {histogram_trace(), trace_of(mandelbrot, "")}) {
        temp_dir dir;
        dir.write("expected", trace);
        ASSERT_GT(lines_of(trace).size(), 1000u);
        // The board's reduced forms: pc, word, effect; with the count; with
        // the disassembly.
        for (const std::vector<int>& keep :
             {std::vector<int>{1, 2, 4}, {0, 1, 2, 4}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}}) {
            dir.write("actual", cut(trace, keep));
            for (const auto& args :
                 {std::vector<std::string>{"expected", "actual"}, {"actual", "expected"}}) {
                program_result r = tracecmp(dir, args);
                EXPECT_EQ(r.status, 0) << keep.size() << r.out << r.err;
                EXPECT_EQ(r.out, "");
                EXPECT_EQ(r.err, "");
            }
        }
        program_result r =
            run_program(program_path("tracecmp"), {"expected", "-"}, cut(trace, {1, 2, 4}), dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// A copy of the histogram's trace in the board's form with line `at`
// changed by `change` (on its columns pc, word, effect), and what tracecmp
// says of it.
struct planted {
    std::string name;
    int at;
    std::vector<int> keep;  // the columns of the actual trace
    std::function<void(std::vector<std::string>&)> change;
    std::string heading;
};

TEST(Tracecmp, APlantedDifferenceInEachFieldIsFoundWithWhatLedToIt) {
    const std::vector<std::string> expected = lines_of(histogram_trace());
    const std::vector<planted> cases = {
        {"pc", 120, {1, 2, 4}, [](auto& c) { c[0] = "7"; }, "differ in pc: 6 expected, 7 actual"},
        {"word",
         200,
         {1, 2, 4},
         [](auto& c) { c[1] = "0x10800C7C"; },
         "differ in word: 0x10800C78 expected, 0x10800C7C actual"},
        {"register",
         300,
         {1, 2, 4},
         [](auto& c) { c[2] = "r2=0x00000074 get=0x73"; },
         "differ in effect: r2 = 0x00000073 expected, 0x00000074 actual"},
        {"memory",
         298,
         {1, 2, 4},
         [](auto& c) { c[2] = "mem[83]=0x00000002"; },
         "differ in effect: mem[83] = 0x00000001 expected, 0x00000002 actual"},
        {"missing item",
         299,
         {1, 2, 4},
         [](auto& c) { c[2] = ""; },
         "differ in effect: taken=yes expected, nothing actual"},
        {"other item",
         299,
         {1, 2, 4},
         [](auto& c) { c[2] = "taken=no"; },
         "differ in effect: taken = yes expected, no actual"},
        {"count",
         150,
         {0, 1, 2, 4},
         [](auto& c) { c[0] = "151"; },
         "differ in count: 150 expected, 151 actual"},
        {"disassembly", 151, {1, 2, 3, 4}, [](auto& c) { c[2] = "NOP"; }, ""},
    };
    for (const planted& c : cases) {
        temp_dir dir;
        dir.write("expected", histogram_trace());
        std::vector<std::string> lines = lines_of(cut(histogram_trace(), c.keep));
        std::vector<std::string> columns = columns_of(lines[static_cast<size_t>(c.at - 1)]);
        std::vector<std::string> changed(columns.end() - 3, columns.end());
        if (c.name == "count") changed = {columns[0], columns[1], columns[3]};
        if (c.name == "disassembly") changed = {columns[1], columns[2], columns[3]};
        c.change(changed);
        if (c.name == "count")
            columns = {changed[0], columns[1], columns[2], columns[3]};
        else if (c.name == "disassembly")
            columns = {columns[0], columns[1], changed[2], columns[3]};
        else
            std::copy(changed.begin(), changed.end(), columns.end() - 3);
        std::string line = columns[0];
        for (size_t i = 1; i < columns.size(); ++i) line += "\t" + columns[i];
        lines[static_cast<size_t>(c.at - 1)] = line;
        dir.write("actual", joined(lines));
        program_result r = tracecmp(dir, {"--image", histogram, "expected", "actual"});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        std::vector<std::string> out = lines_of(r.out);
        ASSERT_EQ(out.size(), 9u) << c.name << "\n" << r.out;
        std::string heading =
            "expected:" + std::to_string(c.at) + " and actual:" + std::to_string(c.at) + " ";
        if (c.name == "disassembly")
            heading += "differ in disassembly: '" + columns_of(expected[static_cast<size_t>(c.at - 1)])[3] +
                       "' expected, 'NOP' actual";
        else
            heading += c.heading;
        EXPECT_EQ(out[0], heading) << c.name;
        // The five lines before it, from the expected trace, then the two.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(out[static_cast<size_t>(2 + i)].rfind(row_start(' ', c.at - 5 + i), 0), 0u)
                << out[2 + i];
        EXPECT_EQ(out[7].rfind(row_start('<', c.at), 0), 0u) << out[7];
        EXPECT_EQ(out[8].rfind(row_start('>', c.at), 0), 0u) << out[8];
    }
}

TEST(Tracecmp, RowsShowTheDisassemblyWithTheLabelsOfTheImage) {
    temp_dir dir;
    dir.write("expected", histogram_trace());
    std::vector<std::string> lines = lines_of(cut(histogram_trace(), {1, 2, 4}));
    lines[299] = "6\t0x10000870\tr9=0x12345678";
    dir.write("actual", joined(lines));
    program_result r = tracecmp(dir, {"--image", histogram, "-C", "2", "expected", "actual"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "expected:300 and actual:300 differ in effect: r2=0x00000073 expected, r9=0x12345678 actual\n"
              "      line       pc  word        instruction                       effect\n"
              "       298       19  0x30C40000  STORE r4, 0(r3)                   mem[83]=0x00000001\n"
              "       299       20  0x8000FFF1  BE    r0, r0, read                taken=yes\n"
              "<      300        6  0x10000870  read: GET   r2                    r2=0x00000073 get=0x73\n"
              ">      300        6  0x10000870  read: GET   r2                    r9=0x12345678\n");
    // Without the image, the same without labels.
    r = tracecmp(dir, {"-C", "0", "expected", "actual"});
    EXPECT_EQ(lines_of(r.out)[2],
              "<      300        6  0x10000870  GET   r2                          r2=0x00000073 get=0x73");
}

TEST(Tracecmp, AnEarlyEndIsADifference) {
    temp_dir dir;
    std::vector<std::string> lines = lines_of(histogram_trace());
    dir.write("expected", histogram_trace());
    dir.write("short", joined(std::vector<std::string>(lines.begin(), lines.begin() + 100)));
    program_result r = tracecmp(dir, {"-C", "1", "expected", "short"});
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> out = lines_of(r.out);
    ASSERT_EQ(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0], "short ends after line 100, expected goes on at line 101");
    EXPECT_EQ(out[3].rfind(row_start('<', 101), 0), 0u) << out[3];
    r = tracecmp(dir, {"short", "expected"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines_of(r.out)[0], "short ends after line 100, expected goes on at line 101");
    EXPECT_EQ(lines_of(r.out).back().rfind(row_start('>', 101), 0), 0u) << r.out;
    dir.write("empty", "");
    r = tracecmp(dir, {"expected", "empty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines_of(r.out)[0], "empty ends after line 0, expected goes on at line 1");
    EXPECT_EQ(tracecmp(dir, {"empty", "empty"}).status, 0);
}

TEST(Tracecmp, MaxReportsSeveralDifferences) {
    temp_dir dir;
    dir.write("expected", histogram_trace());
    std::vector<std::string> lines = lines_of(histogram_trace());
    for (int at : {10, 20, 30}) lines[static_cast<size_t>(at - 1)][0] = '9';
    dir.write("actual", joined(lines));
    struct case_ {
        std::string max;
        size_t reports;
    };
    for (const case_& c : {case_{"1", 1}, case_{"2", 2}, case_{"0", 3}}) {
        program_result r = tracecmp(dir, {"--max", c.max, "expected", "actual"});
        EXPECT_EQ(r.status, 1);
        size_t reports = 0;
        for (const std::string& line : lines_of(r.out))
            reports += line.find(" differ in count: ") != std::string::npos;
        EXPECT_EQ(reports, c.reports) << c.max;
    }
}

TEST(Tracecmp, AMalformedLineIsNamedByFileAndLine) {
    struct case_ {
        std::string line, message;
    };
    for (const case_& c : {
             case_{"6\t0x10000870", "actual:40: 2 columns where the first line has 3"},
             case_{"6\t0x1000087\tr2=0x00000073 get=0x73",
                   "actual:40: word '0x1000087' is not a word (0x and eight hex digits)"},
             case_{"6\t0x10000870\tr2=0x73",
                   "actual:40: effect item 'r2=0x73' is none of rN=0x........, "
                   "mem[A]=0x........, taken=yes|no, jump=A, get=0x..|EOF, put=0x..|failed"},
         }) {
        temp_dir dir;
        dir.write("expected", histogram_trace());
        std::vector<std::string> lines = lines_of(cut(histogram_trace(), {1, 2, 4}));
        lines[39] = c.line;
        dir.write("actual", joined(lines));
        program_result r = tracecmp(dir, {"expected", "actual"});
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tracecmp: " + c.message + "\n");
    }
}

TEST(Tracecmp, TheCommandLine) {
    temp_dir dir;
    dir.write("expected", histogram_trace());
    dir.write("board", cut(histogram_trace(), {1, 2, 4}));
    program_result r = tracecmp(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--fields", "--context", "--image", "--max", "--help", "--version"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    r = tracecmp(dir, {"--version"});
    EXPECT_EQ(r.out.rfind("tracecmp ", 0), 0u) << r.out;
    EXPECT_EQ(tracecmp(dir, {"--fields", "pc,word", "expected", "board"}).status, 0);
    struct case_ {
        std::vector<std::string> args;
        std::string message;
        bool usage;
    };
    for (const case_& c : {
             case_{{"expected"}, "missing file operand after 'expected'", true},
             case_{{}, "missing file operands", true},
             case_{{"a", "b", "c"}, "extra operand 'c'", true},
             case_{{"--bogus", "a", "b"}, "unknown option '--bogus'", true},
             case_{{"-C", "x", "a", "b"}, "--context wants a whole number from 0 to 1000: 'x'", true},
             case_{{"--fields", "pc,flags", "a", "b"},
                   "--fields wants count, pc, word, disassembly and effect, separated by commas: 'pc,flags'",
                   true},
             case_{
                 {"--fields", "pc,count", "expected", "board"}, "--fields: board has no count column", false},
             case_{{"expected", "missing"}, "cannot read missing: No such file or directory", false},
             case_{{"expected", "."}, "cannot read .: Is a directory", false},
             case_{{"--image", "missing.bin", "expected", "board"},
                   "cannot read missing.bin: No such file or directory",
                   false},
         }) {
        r = tracecmp(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tracecmp: " + c.message + "\n" +
                             (c.usage ? "Try 'tracecmp --help' for more information.\n" : ""));
    }
}

}  // namespace
