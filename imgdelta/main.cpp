// imgdelta: compares two pictures, writes the difference picture to standard
// output or a file and a summary of the differing pixels to standard error.
#include <sys/stat.h>

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/usage.h"
#include "files/output_file.h"
#include "imgdelta/command_line.h"
#include "imgdelta/compare.h"
#include "imgdelta/metrics.h"
#include "imgdelta/picture_writer.h"
#include "imgdelta/ppm.h"

namespace {

// The difference picture's file: whole once committed, or left as it was.
class file_sink final : public byte_sink {
public:
    explicit file_sink(output_file& file) : file_(file) {}
    void put(const char* bytes, std::size_t size) override { file_.append(bytes, size); }

private:
    output_file& file_;
};

// The pictures that -o must not replace: those that exist by now.
std::vector<input_file> input_pictures(const invocation& command) {
    std::vector<input_file> inputs;
    for (const char* name : {command.first, command.second}) {
        struct stat status;
        if (stat(name, &status) == 0) inputs.push_back({"input picture", name, status});
    }
    return inputs;
}

// Every error of reading names the file.
ppm read_named(const char* name) {
    try {
        return read_ppm(name);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string(name) + ": " + error.what());
    }
}

// Reads, compares and writes; the exit status of a comparison that is done.
int compare_pictures(const invocation& command, int error_status) {
    // The file is prepared before the pictures are read, so that a name it
    // cannot take is reported at once; a failure on the way leaves it as it was.
    std::optional<output_file> file;
    if (command.output && *command.output != "-")
        file.emplace(*command.output, input_pictures(command), "difference picture");
    ppm first = read_named(command.first);
    ppm second = read_named(command.second);
    match_scales(first, second);
    const std::unique_ptr<diff_viewer> viewer = make_viewer(command.viewer, picture_top(first.max_value));
    stream_sink standard_output(std::cout);
    std::optional<file_sink> to_file;
    if (file) to_file.emplace(*file);
    byte_sink& sink = to_file ? static_cast<byte_sink&>(*to_file) : standard_output;
    const std::unique_ptr<picture_writer> writer = make_picture_writer(command.format(), sink);
    const difference counted =
        compare(viewer.get(), first, second, command.fuzz.for_samples_up_to(first.max_value), *writer);
    // A reader of both streams sees the whole picture before the summary.
    if (file)
        file->commit();
    else
        std::cout.flush();
    print_summary(counted, std::cerr);
    for (const metric which : command.metrics) std::cerr << metric_line(which, counted) << '\n';
    // A picture that did not reach its reader is a failed run.
    if (!std::cout) {
        std::cerr << "error: cannot write to standard output\n";
        return error_status;
    }
    return command.fail && counted.differing > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The picture goes out through one buffer of the C++ stream alone.
    std::ios::sync_with_stdio(false);

    const invocation command = parse_command_line(argc, argv);
    if (command.help) {
        help(std::cout);
        return std::cout.flush() ? 0 : 1;
    }
    // With --fail, 1 means "the pictures differ" and every error is 2.
    const int error_status = command.fail ? 2 : 1;
    if (command.version) print_version("imgdelta");
    if (command.usage_error && command.extended) usage_error("imgdelta", command.usage_problem, error_status);
    if (command.usage_error) {
        usage(std::cerr);
        return error_status;
    }
    if (!command.error.empty()) {
        std::cerr << "error: " << command.error << '\n';
        return error_status;
    }
    try {
        return compare_pictures(command, error_status);
    } catch (const std::runtime_error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return error_status;
    }
}
