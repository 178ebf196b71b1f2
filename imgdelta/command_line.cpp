#include "imgdelta/command_line.h"

#include <string_view>

namespace {

std::unique_ptr<diff_viewer> viewer_for_option(std::string_view option) {
    if (option == "-e") return std::make_unique<enhance_viewer>();
    if (option == "-c") return std::make_unique<classify_viewer>();
    if (option == "-v") return std::make_unique<verify_viewer>();
    return nullptr;
}

}  // namespace

std::optional<invocation> parse_command_line(int argc, const char* const argv[]) {
    if (argc == 3) return invocation{std::make_unique<normal_viewer>(), argv[1], argv[2]};
    if (argc == 4) {
        if (auto viewer = viewer_for_option(argv[1])) return invocation{std::move(viewer), argv[2], argv[3]};
    }
    return std::nullopt;
}

void usage(std::ostream& out) {
    out << "usage: imgdelta [option] file1 file2\n"
           "options:\n"
           "  -e: enhance differences\n"
           "  -c: classify differences\n"
           "  -v: verify differences\n";
}
