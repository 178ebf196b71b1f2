// The C source that one compilation reads (the program, what it includes,
// the library), positions in it, and the errors found there, shown as the
// assembler shows its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assemble/assembler.h"

// A place in a file of source_texts: 1-based line and byte column.
struct source_position {
    int file = -1;
    int line = 0;
    int column = 0;
};

// Every file read, kept whole for the lines that errors show.
class source_texts {
public:
    // The new file's index. `included_from` is the #include that read it,
    // or no position for the compilation's own source.
    int add(std::string name, std::string text, source_position included_from = {});
    const std::string& name(int file) const { return files_[file].name; }
    const std::string& text(int file) const { return files_[file].text; }
    source_position included_from(int file) const { return files_[file].included_from; }
    // The line without its line end.
    std::string_view line(source_position at) const;
    size_t size() const { return files_.size(); }
    // One lasting copy of each macro name that tokens point to.
    const std::string* intern(const std::string& name);

private:
    struct file {
        std::string name, text;
        source_position included_from;
        std::vector<size_t> line_starts;
    };
    std::vector<file> files_;
    std::map<std::string, std::unique_ptr<std::string>> names_;
};

// The errors of one compilation, in the order found; a run of cascading
// errors at one place is reported once.
class diagnostics {
public:
    explicit diagnostics(const source_texts& files) : files_(files) {}

    // `macro` names the macro whose expansion the error lies in, if any.
    void error(source_position at, const std::string& message, const std::string& macro = "");
    void warning(source_position at, const std::string& message);
    bool failed() const { return !errors_.empty(); }
    // After this many errors the compilation stops: what follows is mostly
    // more of the same.
    static constexpr size_t error_limit = 100;
    bool at_limit() const { return errors_.size() >= error_limit; }

    const std::vector<assembly_error>& errors() const { return errors_; }
    // For a parse that is tried and then taken back: how many errors there
    // are, and forgetting those after the first `count`.
    size_t count() const { return errors_.size(); }
    void forget_after(size_t count) {
        errors_.resize(count);
        last_ = {};
    }
    const std::vector<assembly_error>& warnings() const { return warnings_; }

private:
    assembly_error located(source_position at, const std::string& message, const std::string& macro) const;

    const source_texts& files_;
    std::vector<assembly_error> errors_, warnings_;
    source_position last_{};
};
