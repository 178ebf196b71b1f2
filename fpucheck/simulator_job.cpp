#include "fpucheck/simulator_job.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fpucheck/command_runner.h"
#include "fpucheck/data_files.h"
#include "fpucheck/regular_file.h"

namespace {

// Every step-mode prompt of the run is answered 'a': a program that reads
// past its input ends there with status 0, with everything written.
const char simulator_command[] = "yes a | ./simulate fpucheck.bin input.bin output.bin > /dev/null";

std::string in_folder(const std::string& folder, const char* name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

simulator_job::simulator_job(std::string folder)
    : folder_(std::move(folder)),
      input_(in_folder(folder_, "input.bin")),
      output_(in_folder(folder_, "output.bin")) {}

simulator_job::~simulator_job() {
    stop();
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    if (error)
        std::fprintf(stderr, "fpucheck: cannot remove %s: %s\n", folder_.c_str(), error.message().c_str());
}

bool simulator_job::start(std::vector<operand_pair> pairs, uint64_t first) {
    pairs_ = std::move(pairs);
    first_ = first;
    // The simulator finds output.bin empty, so that a run that writes nothing
    // cannot pass off the results of the one before, and finds it fpucheck's
    // own: the name is never free for a link that would lead its writes
    // elsewhere.
    if (!empty_own_file(output_.c_str()) || !write_operand_file(input_.c_str(), pairs_)) return false;
    started_ = command_clock::now();
    pid_ = start_command(simulator_command, folder_.empty() ? nullptr : folder_.c_str());
    return pid_ > 0;
}

int simulator_job::wait(double limit) {
    std::optional<command_clock::time_point> deadline;
    if (limit > 0)
        deadline = started_ +
                   std::chrono::duration_cast<command_clock::duration>(std::chrono::duration<double>(limit));
    int status = wait_command(pid_, deadline);
    pid_ = 0;
    return status;
}

void simulator_job::stop() {
    if (!running()) return;
    kill_command(pid_);
    wait();
}

bool simulator_job::read_results(std::vector<uint32_t>& words) const {
    return read_result_file(output_.c_str(), pairs_.size(), words);
}

std::string make_private_folder() {
    const char* temporary = std::getenv("TMPDIR");
    std::string folder =
        std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/fpucheck-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        complain("cannot create a folder like", folder.c_str());
        return "";
    }
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    for (const char* program : {"simulate", "fpucheck.bin"}) {
        if (!error) std::filesystem::create_symlink(here / program, in_folder(folder, program), error);
    }
    if (!error) return folder;
    std::fprintf(stderr, "fpucheck: cannot prepare %s: %s\n", folder.c_str(), error.message().c_str());
    std::filesystem::remove_all(folder, error);
    return "";
}
