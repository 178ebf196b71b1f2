#include "assemble/source_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

// "-" is standard input.
source_file::source_file(const std::string& path)
    : path_(path),
      file_(path == "-" ? fdopen(dup(STDIN_FILENO), "rb") : std::fopen(path.c_str(), "rb"), &std::fclose) {
    if (!file_) throw read_error(path, std::strerror(errno));
    if (fstat(fileno(file_.get()), &status_) != 0) throw read_error(path, std::strerror(errno));
}

std::string source_file::read() {
    std::string text;
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_.get())) > 0;) {
        text.append(chunk, got);
        if (text.size() > longest_source)
            throw read_error(path_, "longer than " + std::to_string(longest_source) + " bytes");
    }
    // A directory opens but cannot be read: that is no empty program.
    if (std::ferror(file_.get())) throw read_error(path_, std::strerror(errno));
    return text;
}

namespace {

std::string identity_of(const struct stat& status) {
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

}  // namespace

std::string file_identity(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? identity_of(status) : path;
}

included_text read_included_file(const std::string& path) {
    included_text found;
    struct stat status;
    if (stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) return found;
    found.exists = true;
    try {
        source_file file(path);
        found.identity = identity_of(file.status());
        found.text = file.read();
    } catch (const read_error& error) {
        found.error = error.reason();  // the assembler names the file itself
    }
    return found;
}

std::vector<std::string> standard_include_directories() {
    std::vector<std::string> folders;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) folders.push_back((program.parent_path() / "../share/processor_tools/asmlib").string());
    folders.emplace_back(ASMLIB_DIR);
    return folders;
}
