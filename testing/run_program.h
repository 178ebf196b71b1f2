// Runs the real programs of the tool-set from tests: a binary started with
// arguments and standard input in a directory, its output and status
// captured; or left running to be talked to and sent signals.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// Tests write images and data files with words_to_bytes.
#include "isa/program_image.h"

struct program_result {
    std::string out;  // standard output
    std::string err;  // standard error
    int status;       // exit status, or 128 + signal number
};

// Full path of a program of the tool-set, built into build/bin.
std::string program_path(const std::string& name);
// Full path of a program that only tests and benchmarks run (build/helpers).
std::string helper_path(const std::string& name);

// Starts `program` with `args` in directory `dir`, feeds it `input` on
// standard input and waits for it. Everything the program writes is kept.
// The program starts with the default dispositions of SIGPIPE, SIGINT,
// SIGTERM and SIGHUP, as from an interactive shell.
program_result run_program(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = "", const std::filesystem::path& dir = ".");

// A program left running while the test talks to it, for signals and pipes:
// its standard input and output are pipes that the test writes and reads
// piece by piece; standard error is read when it ends (it must stay below a
// pipe's capacity until then). The destructor kills a program still running.
class running_program {
public:
    running_program(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& dir = ".");
    ~running_program();
    running_program(const running_program&) = delete;
    running_program& operator=(const running_program&) = delete;

    pid_t pid() const { return pid_; }
    void write_input(const std::string& text);
    // Reads standard output until it holds `text`: false when it ends first,
    // or when a minute passes (a program that hangs fails the test instead).
    bool read_output_until(const std::string& text);
    // Closes the test's end of standard output: the reader goes away.
    void close_output();
    // Waits until the program has used `ticks` more clock ticks of processor
    // time, that is, until it is busy computing; false after a minute.
    bool wait_for_cpu_ticks(long ticks) const;
    void send(int signal_number);
    // Closes standard input, waits for the program to end and reads what is
    // left of its output (up to a minute, for children that keep it open).
    program_result finish();

private:
    pid_t pid_;
    int input_, output_, error_;
    std::string out_;
};

// The clock ticks of processor time that process `pid` has used; waits
// until it has used `ticks` more (it is busy computing), false after a minute.
long processor_ticks(pid_t pid);
bool wait_for_processor_ticks(pid_t pid, long ticks);

// A fresh directory below the system's temporary folder, removed with
// everything in it when the object goes.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names in the directory, or in a folder below it, hidden ones too, sorted.
    std::vector<std::string> entries(const std::string& folder = "") const;
    // Makes the FIFO `name` and opens its reading end without waiting for a
    // writer (non-blocking, close-on-exec); the caller closes it.
    int fifo_reader(const std::string& name) const;

private:
    std::filesystem::path path_;
};
