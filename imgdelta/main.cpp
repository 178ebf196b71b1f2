// imgdelta: compares two plain PPM pictures, writes the difference picture to
// standard output and a summary of the differing pixels to standard error.
#include <iostream>
#include <stdexcept>

#include "imgdelta/command_line.h"
#include "imgdelta/compare.h"
#include "imgdelta/ppm.h"

int main(int argc, char* argv[]) {
    // The picture goes out through one buffer of the C++ stream alone.
    std::ios::sync_with_stdio(false);

    const std::optional<invocation> command = parse_command_line(argc, argv);
    if (!command) {
        usage(std::cerr);
        return 1;
    }
    try {
        const ppm first = read_ppm(command->first);
        const ppm second = read_ppm(command->second);
        compare(command->viewer.get(), first, second, std::cout, std::cerr);
    } catch (const std::runtime_error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    // A picture that did not reach its file is a failed run.
    if (!std::cout.flush()) {
        std::cerr << "error: cannot write to standard output\n";
        return 1;
    }
    return 0;
}
