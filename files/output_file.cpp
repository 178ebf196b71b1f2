// Writing an output file: following NAME's links, the guard against writing
// over an input or another output, the temporary file and its removal on a
// signal, the rename, and the write in place.
#include "files/output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

// The names of the temporary files while they exist, for the signal
// handler: one slot per output_file.
constexpr int slots = 8;

// Every output_file alive, and the inputs noted for all, for the guard;
// never destroyed, as output_files of static storage outlive any order of
// destruction at exit.
std::vector<const output_file*>& outputs_alive = *new std::vector<const output_file*>;
std::vector<input_file>& noted_inputs = *new std::vector<input_file>;
std::string temporary_names[slots];
volatile std::sig_atomic_t temporary_exists[slots] = {};
bool slot_taken[slots] = {};

// Every signal whose default ends the process: those sent to it (SIGINT,
// SIGTERM, SIGHUP, ...) and those of a fault of its own (a stack overflow's
// SIGSEGV, an abort), which are raised by the instruction at fault and so
// cannot be held back.
constexpr int held_signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1,
                                SIGUSR2, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM, SIGABRT};
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// The handler runs on a stack of its own, so that it runs after the stack
// overflowed too.
alignas(16) char handler_stack[1 << 16];

// The handler is reset on entry, so the raised signal ends the process as if
// it had never been caught once the handler returns (a fault happens again
// at the same instruction, and then ends it).
void remove_temporary_and_die(int signal_number) {
    output_file::remove_temporaries();
    raise(signal_number);
}

void catch_cleanup_signals() {
    static bool caught = false;
    if (caught) return;
    caught = true;
    stack_t handler_stack_area{};
    handler_stack_area.ss_sp = handler_stack;
    handler_stack_area.ss_size = sizeof handler_stack;
    sigaltstack(&handler_stack_area, nullptr);
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_die;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal_number : held_signals) sigaddset(&action.sa_mask, signal_number);
    auto catch_signal = [&](int signal_number) {
        struct sigaction before;
        // A signal ignored from the start (a background job of a
        // non-interactive shell, nohup) stays ignored, and one that the
        // program handles itself stays its own.
        if (sigaction(signal_number, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) ||
            before.sa_handler != SIG_DFL)
            return;
        sigaction(signal_number, &action, nullptr);
    };
    for (int signal_number : held_signals) catch_signal(signal_number);
    for (int signal_number : fault_signals) catch_signal(signal_number);
}

// Holds the cleanup signals back while the temporary file comes or goes, so
// that the handler never removes a name that is not yet, or no longer, ours.
class signals_held {
public:
    signals_held() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal_number : held_signals) sigaddset(&held, signal_number);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~signals_held() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    signals_held(const signals_held&) = delete;
    signals_held& operator=(const signals_held&) = delete;

private:
    sigset_t before_;
};

std::runtime_error write_error(const std::string& name, int error) {
    return std::runtime_error("cannot write " + name + ": " + std::strerror(error));
}

// Writes all the bytes to fd; 0, or the errno of the failed write.
int write_all(int fd, const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n >= 0)
            done += static_cast<size_t>(n);
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The folder part of a path with its slash: "a/b" gives "a/", "b" gives "".
std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// A link in /proc, such as /proc/self/fd/1 behind /dev/stdout, stands for an
// open file: its text may be a pipe's label, a deleted file's name or a name
// seen from elsewhere, so what it leads to is written in place.
bool made_up_by_kernel(const std::string& link) {
    const std::string folder = folder_of(link);
    struct statfs file_system;
    return statfs(folder.empty() ? "." : folder.c_str(), &file_system) == 0 &&
           file_system.f_type == PROC_SUPER_MAGIC;
}

struct link_end {
    std::string path;  // the last name on the way: the file, or where a new one goes
    bool exists;
    bool in_place;
    struct stat status;  // of the file, when it exists
};

// Follows NAME link by link, as the kernel does, to the file it names.
link_end follow_links(const std::string& name) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return {path, false, false, {}};
            throw write_error(name, errno);
        }
        if (!S_ISLNK(status.st_mode)) return {path, true, !S_ISREG(status.st_mode), status};
        if (made_up_by_kernel(path)) {
            if (stat(path.c_str(), &status) != 0) throw write_error(name, errno);
            return {path, true, true, status};
        }
        if (links == 40) throw write_error(name, ELOOP);
        char text[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), text, sizeof text);
        if (length < 0) throw write_error(name, errno);
        if (static_cast<size_t>(length) == sizeof text) throw write_error(name, ENAMETOOLONG);
        const std::string next(text, static_cast<size_t>(length));
        path = next[0] == '/' ? next : folder_of(path) + next;
    }
}

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

void output_file::remove_temporaries() {
    for (int slot = 0; slot < slots; ++slot)
        if (temporary_exists[slot]) unlink(temporary_names[slot].c_str());
}

output_file::output_file(const std::string& name, const std::vector<input_file>& inputs,
                         const std::string& role, writing how)
    : name_(name), role_(role), streamed_(how == writing::streamed) {
    if (name == "-") {
        target_ = name;
        exists_ = fstat(STDOUT_FILENO, &status_) == 0;
        in_place_ = true;
    } else {
        const link_end found = follow_links(name);
        target_ = found.path;
        exists_ = found.exists;
        status_ = found.status;
        in_place_ = found.in_place || streamed_;
    }
    for (const input_file& input : inputs) refuse(input);
    for (const input_file& input : noted_inputs) refuse(input);
    refuse_other_outputs();
    outputs_alive.push_back(this);
    if (in_place_) return;
    // A replaced file keeps its permission bits, but not set-user-ID and
    // set-group-ID, as the new file may have another owner; a new file gets
    // what the umask leaves of 0666.
    mode_ = exists_ ? status_.st_mode & 0777 : 0666 & ~current_umask();
    catch_cleanup_signals();
    int slot = 0;
    while (slot < slots && slot_taken[slot]) ++slot;
    if (slot == slots) {
        std::erase(outputs_alive, this);
        throw std::logic_error("more output_files at once than there are slots");
    }
    const std::string folder = folder_of(target_);
    std::string temporary = folder + "." + target_.substr(folder.size()) + ".XXXXXX";
    signals_held held;
    temporary_fd_ = mkstemp(temporary.data());
    if (temporary_fd_ < 0) {
        std::erase(outputs_alive, this);
        throw write_error(name, errno);
    }
    slot_ = slot;
    slot_taken[slot_] = true;
    temporary_names[slot_] = temporary;
    temporary_exists[slot_] = 1;
}

void output_file::note_inputs(const std::vector<input_file>& inputs) {
    noted_inputs.insert(noted_inputs.end(), inputs.begin(), inputs.end());
}

output_file::~output_file() {
    std::erase(outputs_alive, this);
    if (slot_ >= 0) {
        signals_held held;
        if (temporary_exists[slot_]) unlink(temporary_names[slot_].c_str());
        temporary_exists[slot_] = 0;
        slot_taken[slot_] = false;
    }
    if (temporary_fd_ >= 0) close(temporary_fd_);
    if (in_place_fd_ >= 0) close(in_place_fd_);
}

void output_file::refuse(const input_file& input) const {
    if (exists_ && S_ISREG(status_.st_mode) && status_.st_dev == input.status.st_dev &&
        status_.st_ino == input.status.st_ino)
        throw same_file_error("cannot write " + name_ + ": it is the " + input.role + " " + input.name);
}

// Two outputs are one file when both exist as that regular file, or when
// neither exists yet and both would be created at the same place.
bool output_file::same_file(const output_file& other) const {
    if (exists_ != other.exists_) return false;
    if (exists_)
        return S_ISREG(status_.st_mode) && S_ISREG(other.status_.st_mode) &&
               status_.st_dev == other.status_.st_dev && status_.st_ino == other.status_.st_ino;
    std::error_code ignored;
    auto place = [&](const std::string& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    };
    return place(target_) == place(other.target_);
}

void output_file::refuse_other_outputs() const {
    for (const output_file* other : outputs_alive)
        if (same_file(*other))
            throw same_file_error("cannot write " + name_ + ": it is the " + other->role_ + " " +
                                  other->name_);
}

int output_file::in_place_fd() {
    if (in_place_fd_ >= 0) return in_place_fd_;
    if (target_ == "-") {
        in_place_fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    } else {
        // A streamed regular file is truncated only once it is open and is
        // still the file that passed the guard; a new one is created where
        // nothing is.
        const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC |
                          (!streamed_ ? O_TRUNC
                           : exists_  ? 0
                                      : O_CREAT | O_EXCL);
        in_place_fd_ = open(target_.c_str(), flags, 0666);
        struct stat opened;
        if (in_place_fd_ >= 0 && streamed_ && exists_ && fstat(in_place_fd_, &opened) == 0 &&
            S_ISREG(opened.st_mode)) {
            std::string problem;
            if (opened.st_dev != status_.st_dev || opened.st_ino != status_.st_ino)
                problem = "another file took its name meanwhile";
            else if (ftruncate(in_place_fd_, 0) != 0)
                problem = std::strerror(errno);
            if (!problem.empty()) {
                close(in_place_fd_);
                in_place_fd_ = -1;
                throw std::runtime_error("cannot write " + name_ + ": " + problem);
            }
        }
    }
    if (in_place_fd_ < 0) throw write_error(name_, errno);
    return in_place_fd_;
}

int output_file::descriptor() { return in_place_fd(); }

void output_file::append(const char* bytes, size_t size) {
    if (const int error = write_all(in_place_ ? in_place_fd() : temporary_fd_, bytes, size))
        throw write_error(name_, error);
}

void output_file::commit() {
    if (in_place_) {
        const int error = close(in_place_fd()) == 0 ? 0 : errno;
        in_place_fd_ = -1;
        if (error) throw write_error(name_, error);
        return;
    }
    int error = fchmod(temporary_fd_, mode_) == 0 ? 0 : errno;
    // On the disk before it takes the file's name: a crash leaves the old
    // file or the whole new one.
    if (!error && fsync(temporary_fd_) != 0) error = errno;
    if (close(temporary_fd_) != 0 && !error) error = errno;
    temporary_fd_ = -1;
    if (!error) {
        signals_held held;
        if (rename(temporary_names[slot_].c_str(), target_.c_str()) == 0)
            temporary_exists[slot_] = 0;
        else
            error = errno;
    }
    // The destructor removes a temporary file that did not take the name.
    if (error) throw write_error(name_, error);
}
