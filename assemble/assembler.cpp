// The passes in order, the errors they collect and the places of lines;
// the library's entry points.
#include "assemble/assembler.h"

#include <algorithm>

#include "assemble/passes.h"

std::string in_quotes(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string lower_case(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string plural(size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

assembler::assembler(std::string_view source, const assembly_options& options)
    : options_(options), max_words_(options.with_prefix ? max_program_words : memory_words) {
    files_.push_back(
        {options.source_name,
         options.source_identity.empty() ? file_identity(options.source_name) : options.source_identity,
         source});
    if (!options.definitions.empty()) {
        files_.push_back({"<command line>", "<command line>", {}});
        std::string& lines = texts_.emplace_back();
        for (const std::string& d : options.definitions) {
            const size_t equals = d.find('=');
            lines += equals == std::string::npos ? d + " = 1\n"
                                                 : d.substr(0, equals) + " = " + d.substr(equals + 1) + "\n";
        }
        read_text(1, lines, -1);
    }
    reading_.push_back(0);
    read_text(0, source, -1);
    if (!too_long_ && !stopped_) second_pass();
}

assembly assembler::result() && {
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    for (const auto& e : errors_) out_.errors.push_back(full_error(e));
    for (const auto& w : warnings_) out_.warnings.push_back(full_error(w));
    if (stopped_) {
        out_.errors.push_back(full_error(*stopped_));
        out_.errors.back().message =
            "more than " + std::to_string(most_errors) + " errors: the assembly stops here";
    }
    if (!out_.errors.empty()) {
        out_.words.clear();
        out_.listing.clear();
    }
    return std::move(out_);
}

int assembler::column_of(int line, std::string_view part) const {
    std::string_view text = lines_[static_cast<size_t>(line)].text;
    if (part.data() < text.data() || part.data() > text.data() + text.size()) return 0;
    return static_cast<int>(part.data() - text.data()) + 1;
}

void assembler::error(int line, std::string_view at, std::string message) {
    record({line, column_of(line, at), std::move(message)});
}

void assembler::record(error_record e) {
    if (stopped_) return;
    if (errors_.size() == most_errors) {
        stopped_ = std::move(e);
        return;
    }
    errors_.push_back(std::move(e));
}

assembly_error assembler::full_error(const error_record& e) const {
    const line_record& l = lines_[static_cast<size_t>(e.line)];
    assembly_error full{l.number, e.message,           files_[static_cast<size_t>(l.file)].name,
                        e.column, std::string(l.text), {}};
    for (int c = l.context; c >= 0; c = contexts_[static_cast<size_t>(c)].parent)
        full.context.push_back(contexts_[static_cast<size_t>(c)].note);
    return full;
}

std::string assembler::place_of(int line) const {
    const line_record& l = lines_[static_cast<size_t>(line)];
    return files_[static_cast<size_t>(l.file)].name + ":" + std::to_string(l.number);
}

std::string assembler::where(int line, int beside) const {
    const line_record& l = lines_[static_cast<size_t>(line)];
    if (lines_[static_cast<size_t>(beside)].file == l.file) return "on line " + std::to_string(l.number);
    return "at " + place_of(line);
}

bool assembler::in_range(int line, std::string_view at, int64_t v, int64_t low, int64_t high,
                         const std::string& what) {
    if (v >= low && v <= high) return true;
    error(line, at,
          what + " " + std::to_string(v) + " out of range (" + std::to_string(low) + " to " +
              std::to_string(high) + ")");
    return false;
}

void assembler::error_at(int line, std::string_view text, const evaluation& failed) {
    if (!failed.error.empty())
        record({line, column_of(line, text) + static_cast<int>(failed.offset), failed.error});
}

assembly assemble(std::string_view source, const assembly_options& options) {
    return assembler(source, options).result();
}

std::string image_bytes(const assembly& program, bool with_prefix) {
    std::string bytes = words_to_bytes(program.words);
    if (with_prefix) {
        std::string block = program.prefix.substr(0, step_prefix_bytes);
        block.resize(step_prefix_bytes, '\0');
        bytes += block;
    }
    return bytes;
}

std::string listing_command_prefix(std::string_view command) {
    std::string prefix(command);
    prefix.resize(step_prefix_bytes, ' ');
    return prefix;
}

std::string error_text(const assembly_error& error) {
    std::string text = (error.file.empty() ? "" : error.file + ":") + std::to_string(error.line) + ":" +
                       (error.column > 0 ? std::to_string(error.column) + ":" : "") + " " + error.message +
                       "\n";
    text += error.text + "\n";
    if (error.column > 0) {
        // Blanks under the line, and its tabs, so that the caret lines up.
        for (size_t i = 0; i + 1 < static_cast<size_t>(error.column) && i < error.text.size(); ++i)
            text += error.text[i] == '\t' ? '\t' : ' ';
        text += "^\n";
    }
    for (const auto& note : error.context) text += "  " + note + "\n";
    return text;
}
