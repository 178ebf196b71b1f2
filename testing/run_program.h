// Runs the real programs of the tool-set from tests: a binary started with
// arguments and standard input in a directory, its output and status captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct program_result {
    std::string out;  // standard output
    std::string err;  // standard error
    int status;       // exit status, or 128 + signal number
};

// Full path of a program built into the output folder.
std::string program_path(const std::string& name);

// Starts `program` with `args` in directory `dir`, feeds it `input` on
// standard input and waits for it. Everything the program writes is kept.
// The program starts with the default dispositions of SIGPIPE, SIGINT,
// SIGTERM and SIGHUP, as from an interactive shell.
program_result run_program(const std::string& program,
                           const std::vector<std::string>& args,
                           const std::string& input = "",
                           const std::filesystem::path& dir = ".");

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

private:
    std::filesystem::path path_;
};

// Bytes of a sequence of 32-bit words, least significant byte first.
std::string words_to_bytes(const std::vector<uint32_t>& words);
