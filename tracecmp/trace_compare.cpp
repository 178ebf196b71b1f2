#include "tracecmp/trace_compare.h"

#include <cinttypes>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The order in which the fields of a line are looked at: where the program
// went, what it ran, what that did, then the columns that follow from those.
constexpr trace_field field_order[] = {trace_field::pc, trace_field::word, trace_field::effect,
                                       trace_field::count, trace_field::disassembly};

class comparison {
public:
    comparison(trace_file& expected, trace_file& actual, const compare_options& options, FILE* out,
               FILE* errors, const std::function<void()>& progress)
        : expected_(expected),
          actual_(actual),
          options_(options),
          out_(out),
          errors_(errors),
          progress_(progress) {}
    int run();

private:
    bool start();
    bool fail(const std::string& message);
    bool fail_at(const trace_file& file, const std::string& message);
    bool compare_blocks();
    enum class step { same, differed, ended, ended_early, failed };
    step failed(const std::string& message) {
        fail(message);
        return step::failed;
    }
    step failed(const trace_file& file, const std::string& message) {
        fail_at(file, message);
        return step::failed;
    }
    step compare_line();
    bool parse(const trace_file& file, std::string_view line, const trace_layout& layout, trace_record& r);
    std::string row(char mark, uint64_t line, const trace_record& r);
    std::string context_rows();
    void report(const std::string& heading, const std::string& rows);
    std::string difference(trace_field field, const trace_record& e, const trace_record& a);

    trace_file &expected_, &actual_;
    const compare_options& options_;
    FILE *out_, *errors_;
    const std::function<void()>& progress_;
    trace_layout expected_layout_, actual_layout_;
    std::array<bool, trace_fields> compared_{};
    bool whole_lines_ = false;  // same layout, every field compared: equal bytes are equal lines
    uint64_t differences_ = 0;
};

bool comparison::fail(const std::string& message) {
    std::fprintf(errors_, "tracecmp: %s\n", message.c_str());
    return false;
}

bool comparison::fail_at(const trace_file& file, const std::string& message) {
    return fail(file.name() + ":" + std::to_string(file.line_number()) + ": " + message);
}

// The layouts of the first lines, and the fields to compare.
bool comparison::start() {
    for (auto [file, layout] :
         {std::pair{&expected_, &expected_layout_}, std::pair{&actual_, &actual_layout_}}) {
        std::string_view first = file->ahead();
        first = first.substr(0, first.find('\n'));
        std::string error;
        if (!file->error().empty()) return fail(file->error());
        if (first.empty() && file->ahead().empty()) continue;  // an empty file: it ends at once
        std::optional<trace_layout> found = layout_of(first, error);
        if (!found) return fail(file->name() + ":1: " + error);
        *layout = *found;
    }
    bool chosen = false;
    for (bool f : options_.fields) chosen = chosen || f;
    for (int i = 0; i < trace_fields; ++i) {
        bool both = expected_layout_.has[i] && actual_layout_.has[i];
        if (!chosen) {
            compared_[i] = both;
            continue;
        }
        compared_[i] = options_.fields[i];
        for (trace_file* file : {&expected_, &actual_}) {
            const trace_layout& layout = file == &expected_ ? expected_layout_ : actual_layout_;
            if (compared_[i] && layout.columns != 0 && !layout.has[i])
                return fail("--fields: " + file->name() + " has no " +
                            field_name(static_cast<trace_field>(i)) + " column");
        }
    }
    whole_lines_ = expected_layout_ == actual_layout_ && compared_ == expected_layout_.has;
    return true;
}

bool comparison::parse(const trace_file& file, std::string_view line, const trace_layout& layout,
                       trace_record& r) {
    trace_columns columns;
    std::string error;
    if (split_columns(line, layout, columns, error) && read_record(columns, layout, r, error)) return true;
    return fail_at(file, error);
}

std::string comparison::row(char mark, uint64_t line, const trace_record& r) {
    std::string instruction;
    if (options_.labels) {
        auto label = options_.labels->find(r.pc);
        if (label != options_.labels->end()) instruction = std::string(label->second) + ": ";
    }
    instruction += disassemble(r.word, r.pc, options_.labels);
    std::string effect;
    for (int i = 0; i < r.effect_items; ++i)
        effect += std::string(i ? " " : "") + std::string(r.effect[i].text);
    char text[128];
    std::snprintf(text, sizeof text, "%c %8" PRIu64 " %8" PRIu32 "  0x%08" PRIX32 "  ", mark, line, r.pc,
                  r.word);
    if (instruction.size() < 32) instruction.resize(32, ' ');
    return text + instruction + "  " + effect + "\n";
}

// The expected trace's lines before the current one, as rows.
std::string comparison::context_rows() {
    std::string rows;
    std::vector<std::string_view> lines = expected_.lines_before();
    uint64_t number = expected_.line_number() - lines.size();
    for (std::string_view line : lines) {
        trace_columns columns;
        trace_record r;
        std::string error;
        if (split_columns(line, expected_layout_, columns, error) &&
            read_record(columns, expected_layout_, r, error))
            rows += row(' ', number, r);
        else
            rows += "  " + std::to_string(number) + "  " + std::string(line) + "\n";
        ++number;
    }
    return rows;
}

void comparison::report(const std::string& heading, const std::string& rows) {
    char columns[128];
    std::snprintf(columns, sizeof columns, "  %8s %8s  %-10s  %-32s  %s\n", "line", "pc", "word",
                  "instruction", "effect");
    std::string text = differences_ > 0 ? "\n" : "";
    text += heading + "\n" + columns + rows;
    std::fputs(text.c_str(), out_);
    ++differences_;
}

std::string comparison::difference(trace_field field, const trace_record& e, const trace_record& a) {
    auto versus = [](const std::string& expected, const std::string& actual) {
        return expected + " expected, " + actual + " actual";
    };
    auto word = [](uint32_t w) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08" PRIX32, w);
        return std::string(text);
    };
    switch (field) {
        case trace_field::pc: return e.pc == a.pc ? "" : versus(std::to_string(e.pc), std::to_string(a.pc));
        case trace_field::word: return e.word == a.word ? "" : versus(word(e.word), word(a.word));
        case trace_field::count:
            return e.count == a.count ? "" : versus(std::to_string(e.count), std::to_string(a.count));
        case trace_field::disassembly:
            if (e.disassembly == a.disassembly) return "";
            return versus("'" + std::string(e.disassembly) + "'", "'" + std::string(a.disassembly) + "'");
        case trace_field::effect: break;
    }
    // The first item that differs: a value at the same place, or what one
    // side has where the other has another item or none.
    for (int i = 0; i < std::max(e.effect_items, a.effect_items); ++i) {
        const effect_item* x = i < e.effect_items ? &e.effect[i] : nullptr;
        const effect_item* y = i < a.effect_items ? &a.effect[i] : nullptr;
        if (x && y && *x == *y) continue;
        if (x && y && x->same_place(*y))
            return item_place(*x) + " = " + versus(std::string(item_value(*x)), std::string(item_value(*y)));
        return versus(x ? std::string(x->text) : "nothing", y ? std::string(y->text) : "nothing");
    }
    return "";
}

// One line of each; differences are reported, equal lines pass.
comparison::step comparison::compare_line() {
    std::string_view e, a;
    bool has_e = expected_.next_line(e), has_a = actual_.next_line(a);
    for (trace_file* file : {&expected_, &actual_})
        if (!file->error().empty()) return failed(file->error());
    if (!has_e && !has_a) return step::ended;
    if (!has_e || !has_a) {
        trace_file& going_on = has_e ? expected_ : actual_;
        trace_file& ended = has_e ? actual_ : expected_;
        trace_record r;
        if (!parse(going_on, has_e ? e : a, has_e ? expected_layout_ : actual_layout_, r))
            return step::failed;
        std::string heading = ended.name() + " ends after line " + std::to_string(ended.line_number()) +
                              ", " + going_on.name() + " goes on at line " +
                              std::to_string(going_on.line_number());
        report(heading, context_rows() + row(has_e ? '<' : '>', going_on.line_number(), r));
        return step::ended_early;
    }
    if (whole_lines_ && e == a) return step::same;
    trace_columns ce, ca;
    std::string error;
    if (!split_columns(e, expected_layout_, ce, error)) return failed(expected_, error);
    if (!split_columns(a, actual_layout_, ca, error)) return failed(actual_, error);
    bool same = true;
    for (int i = 0; i < trace_fields; ++i) same = same && (!compared_[i] || ce[i] == ca[i]);
    if (same) return step::same;
    trace_record re, ra;
    if (!read_record(ce, expected_layout_, re, error)) return failed(expected_, error);
    if (!read_record(ca, actual_layout_, ra, error)) return failed(actual_, error);
    for (trace_field f : field_order) {
        if (!compared_[static_cast<int>(f)]) continue;
        std::string what = difference(f, re, ra);
        if (what.empty()) continue;
        std::string heading = expected_.name() + ":" + std::to_string(expected_.line_number()) + " and " +
                              actual_.name() + ":" + std::to_string(actual_.line_number()) + " differ in " +
                              field_name(f) + ": " + what;
        report(heading,
               context_rows() + row('<', expected_.line_number(), re) + row('>', actual_.line_number(), ra));
        return step::differed;
    }
    return step::same;  // the same values, written otherwise (hex digits in lower case)
}

// The bytes of both blocks compared at once, where equal bytes are equal
// lines: whole lines up to the first byte that differs are passed over;
// false when the line at hand must be compared by itself.
bool comparison::compare_blocks() {
    std::string_view e = expected_.ahead(), a = actual_.ahead();
    size_t n = std::min(e.size(), a.size());
    size_t same = 0;
    constexpr size_t piece = 4096;
    while (same + piece <= n && std::memcmp(e.data() + same, a.data() + same, piece) == 0) same += piece;
    while (same < n && e[same] == a[same]) ++same;
    const void* newline = same > 0 ? memrchr(e.data(), '\n', same) : nullptr;
    if (!newline) return false;
    size_t whole = static_cast<size_t>(static_cast<const char*>(newline) - e.data()) + 1;
    uint64_t lines = newlines_in(e.data(), whole);
    expected_.skip(whole, lines);
    actual_.skip(whole, lines);
    return true;
}

int comparison::run() {
    if (!start()) return 2;
    for (;;) {
        if (whole_lines_ && compare_blocks()) {
            progress_();
            continue;
        }
        step s = compare_line();
        if (s == step::failed) return 2;
        if (s == step::ended || s == step::ended_early) break;
        if (s == step::differed && (options_.max != 0 && differences_ >= options_.max)) break;
        if (expected_.line_number() % 65536 == 0) progress_();
    }
    return differences_ > 0 ? 1 : 0;
}

}  // namespace

int compare_traces(trace_file& expected, trace_file& actual, const compare_options& options, FILE* out,
                   FILE* errors, const std::function<void()>& progress) {
    return comparison(expected, actual, options, out, errors, progress).run();
}
