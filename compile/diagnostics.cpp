// Source texts and the errors found in them.
#include "compile/diagnostics.h"

int source_texts::add(std::string name, std::string text, source_position included_from) {
    file f{std::move(name), std::move(text), included_from, {0}};
    for (size_t i = 0; i < f.text.size(); ++i)
        if (f.text[i] == '\n') f.line_starts.push_back(i + 1);
    files_.push_back(std::move(f));
    return static_cast<int>(files_.size() - 1);
}

const std::string* source_texts::intern(const std::string& name) {
    auto& kept = names_[name];
    if (!kept) kept = std::make_unique<std::string>(name);
    return kept.get();
}

std::string_view source_texts::line(source_position at) const {
    if (at.file < 0 || at.line < 1) return {};
    const file& f = files_[at.file];
    if (static_cast<size_t>(at.line) > f.line_starts.size()) return {};
    size_t start = f.line_starts[at.line - 1];
    size_t end = f.text.find('\n', start);
    if (end == std::string::npos) end = f.text.size();
    if (end > start && f.text[end - 1] == '\r') --end;
    return std::string_view(f.text).substr(start, end - start);
}

assembly_error diagnostics::located(source_position at, const std::string& message,
                                    const std::string& macro) const {
    assembly_error e;
    e.message = message;
    e.line = at.line;
    e.column = at.column;
    if (at.file >= 0) {
        e.file = files_.name(at.file);
        e.text = files_.line(at);
        if (!macro.empty()) e.context.push_back("in expansion of macro '" + macro + "'");
        for (source_position from = files_.included_from(at.file); from.file >= 0;
             from = files_.included_from(from.file))
            e.context.push_back("included from " + files_.name(from.file) + ":" + std::to_string(from.line));
    }
    return e;
}

void diagnostics::error(source_position at, const std::string& message, const std::string& macro) {
    if (at_limit()) return;
    const bool same_place = at.file == last_.file && at.line == last_.line && at.column == last_.column;
    if (same_place && !errors_.empty()) return;
    last_ = at;
    errors_.push_back(located(at, message, macro));
    if (at_limit())
        errors_.push_back(
            located(at, "too many errors (" + std::to_string(error_limit) + "); stopping here", ""));
}

void diagnostics::warning(source_position at, const std::string& message) {
    warnings_.push_back(located(at, "warning: " + message, ""));
}
