// tracecmp: compares an instruction trace of the simulator with one of a
// board or an RTL simulation, instruction against instruction, and reports
// the first difference with the instructions before it.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "isa/program_image.h"
#include "isa/symbol_map.h"
#include "tracecmp/options.h"
#include "tracecmp/trace_compare.h"
#include "tracecmp/trace_file.h"

namespace {

// The labels of the image's symbol map; none, with a warning, when the map
// is missing or cannot be used.
std::optional<address_names> image_labels(const std::string& image, std::optional<symbol_map>& map) {
    FILE* file = std::fopen(image.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "tracecmp: cannot read %s: %s\n", image.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes(memory_bytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "tracecmp: cannot read %s: %s\n", image.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    image_map found = map_of_image(image, bytes);
    if (!found.error.empty())
        std::fprintf(stderr, "tracecmp: %s; disassembling without labels\n", found.error.c_str());
    else if (!found.map)
        std::fprintf(stderr, "tracecmp: %s has no symbol map %s; disassembling without labels\n",
                     image.c_str(), map_path(image).c_str());
    map = std::move(found.map);
    return map ? map->labels_by_address() : address_names{};
}

// The bytes read of the expected trace, on standard error while it is a
// terminal: after the first second, four times a second, erased at the end.
class progress_line {
public:
    explicit progress_line(const trace_file& file) : file_(file), shown_(isatty(STDERR_FILENO)) {}
    ~progress_line() {
        if (drawn_) std::fputs("\r\033[K", stderr);
    }
    void update() {
        if (!shown_) return;
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - start_).count();
        if (seconds < 1 || now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        double megabytes = static_cast<double>(file_.bytes_read()) / 1e6;
        if (file_.size() > 0)
            std::fprintf(stderr, "\r\033[Ktracecmp: %.0f of %.0f MB, %.0f MB/s", megabytes,
                         static_cast<double>(file_.size()) / 1e6, megabytes / seconds);
        else
            std::fprintf(stderr, "\r\033[Ktracecmp: %.0f MB, %.0f MB/s", megabytes, megabytes / seconds);
        drawn_ = true;
    }

private:
    const trace_file& file_;
    bool shown_, drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_;
};

}  // namespace

int main(int argc, char** argv) {
    int status;
    std::optional<tracecmp_options> o = parse_options(argc, argv, status);
    if (!o) return status;
    std::optional<symbol_map> map;
    std::optional<address_names> labels;
    if (o->image && !(labels = image_labels(*o->image, map))) return 2;
    trace_file expected(o->expected, o->context), actual(o->actual, 0);
    std::string error;
    for (trace_file* file : {&expected, &actual}) {
        if (!file->open(error)) {
            std::fprintf(stderr, "tracecmp: %s\n", error.c_str());
            return 2;
        }
    }
    compare_options options;
    options.fields = o->fields;
    options.max = o->max;
    options.labels = labels ? &*labels : nullptr;
    progress_line progress(expected);
    status = compare_traces(expected, actual, options, stdout, stderr, [&] { progress.update(); });
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tracecmp: cannot write standard output: %s\n", std::strerror(errno));
        return 2;
    }
    return status;
}
