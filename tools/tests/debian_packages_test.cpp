// The Debian packages of tools/debian-packages.txt: check-deps.sh installs
// the missing ones before anything is built, and asks for nothing when all
// are there (dpkg-query, apt-get, sudo and id faked on the PATH); the
// README's table is made from the list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "isa/reference_tables.h"
#include "testing/pinned.h"
#include "testing/run_program.h"

namespace {

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct package_row {
    std::string package, purpose;
};

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<package_row> listed_packages() {
    std::vector<package_row> rows;
    std::istringstream list(file_text(REPOSITORY_DIR "/tools/debian-packages.txt"));
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t bar = line.find('|'), second = line.find('|', bar + 1);
        rows.push_back({trimmed(line.substr(0, bar)), trimmed(line.substr(second + 1))});
    }
    return rows;
}

// Consecutive packages with one purpose share a row.
std::string package_table() {
    std::string table = "| package | needed for |\n| --- | --- |\n";
    const std::vector<package_row> rows = listed_packages();
    for (size_t i = 0; i < rows.size();) {
        std::string names = "`" + rows[i].package + "`";
        size_t j = i + 1;
        for (; j < rows.size() && rows[j].purpose == rows[i].purpose; ++j)
            names += ", `" + rows[j].package + "`";
        table += "| " + names + " | " + rows[i].purpose + " |\n";
        i = j;
    }
    return table;
}

TEST(DebianPackages, PinnedInTheReadme) {
    const generated_region region{
        "README.md",
        "<!-- The Debian packages, made from tools/debian-packages.txt by make update-pinned -->",
        "<!-- end of the Debian packages -->", package_table()};
    const std::optional<std::string> made = with_region(file_text(REPOSITORY_DIR "/README.md"), region);
    ASSERT_TRUE(made) << "a marker line is missing in README.md";
    EXPECT_EQ(pinned_text(REPOSITORY_DIR "/README.md", *made), *made)
        << "README.md's table is not tools/debian-packages.txt's: make update-pinned";
}

// A machine as the fakes make it: the packages in `installed`, the user's
// id, whether sudo works without a password. Every command that the fakes
// get (apt-get, sudo, cmake) is a line of the log.
class fake_machine {
public:
    fake_machine(const std::string& installed, const std::string& uid, bool sudo) {
        dir_.write("installed", installed);
        dir_.write("log", "");
        std::filesystem::create_directories(dir_ / "bin");
        std::filesystem::create_directories(dir_ / "lists");
        const std::string folder = dir_.path().string();
        fake("dpkg-query", "for p; do :; done\ngrep -qx \"$p\" " + folder +
                               "/installed || exit 1\nprintf 'install ok installed'\n");
        fake("apt-get", "echo \"apt-get $*\" >> " + folder +
                            "/log\n"
                            "[ \"$1\" = install ] || exit 0\n"
                            "for p; do case $p in -*|install) ;; *) echo \"$p\" >> " +
                            folder + "/installed ;; esac; done\n");
        fake("id", "echo " + uid + "\n");
        fake("sudo", sudo ? "echo \"sudo $*\" >> " + folder +
                                "/log\n[ \"$1\" = -n ] && shift\n[ \"$1\" = true ] && exit 0\nexec \"$@\"\n"
                          : "exit 1\n");
        fake("cmake", "echo \"cmake $1\" >> " + folder + "/log\n");
    }

    // COMMAND run with the fakes first on the PATH and apt's lists in the scratch folder.
    program_result run(const std::vector<std::string>& command) const {
        std::vector<std::string> args{"PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin",
                                      "APT_LISTS=" + (dir_ / "lists").string(), "MAKEFLAGS="};
        args.insert(args.end(), command.begin(), command.end());
        return run_program("/usr/bin/env", args, "", dir_.path());
    }
    std::string log() const { return dir_.read("log"); }

private:
    void fake(const std::string& name, const std::string& body) {
        dir_.write("bin/" + name, "#!/bin/sh\n" + body);
        std::filesystem::permissions(dir_ / ("bin/" + name), std::filesystem::perms::owner_all);
    }
    temp_dir dir_;
};

const std::string build_packages =
    "make\ncmake\ng++\npkg-config\nlibpng-dev\nlibxbyak-dev\n";  // all but libedit-dev
const std::string check_deps = REPOSITORY_DIR "/tools/check-deps.sh";

TEST(DebianPackages, TheMissingOneIsInstalledOrNamed) {
    struct {
        const char* what;
        std::string uid;
        bool sudo;
        int status;
        std::string log;
        std::string err;
    } cases[] = {
        {"as root", "0", false, 0, "apt-get update -qq\napt-get install -y -qq libedit-dev\n",
         "installing the missing Debian packages: libedit-dev\n"},
        {"through sudo", "1000", true, 0,
         "sudo -n true\nsudo -n apt-get update -qq\napt-get update -qq\n"
         "sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libedit-dev\n"
         "apt-get install -y -qq libedit-dev\n",
         "installing the missing Debian packages: libedit-dev\n"},
        {"neither", "1000", false, 1, "",
         "missing Debian packages: libedit-dev\ninstall them as root with: apt-get install -y libedit-dev\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_machine machine(build_packages, c.uid, c.sudo);
        const program_result r = machine.run({"sh", check_deps, "--install", "build"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(machine.log(), c.log);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(DebianPackages, NothingIsAskedWhenAllArePresent) {
    std::string every_package;
    for (const package_row& row : listed_packages()) every_package += row.package + "\n";
    fake_machine machine(every_package, "1000", true);
    const program_result r = machine.run({"sh", check_deps, "--install", "build", "test", "demo", "bench",
                                          "fuzz", "format", "scripts", "package"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(machine.log(), "");
}

TEST(DebianPackages, WithoutInstallTheMissingAreNamed) {
    fake_machine machine(build_packages, "0", false);
    const program_result r = machine.run({"sh", check_deps, "build"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "missing Debian packages: libedit-dev\n"
              "install them with: apt-get install -y libedit-dev (or make deps)\n");
    EXPECT_EQ(machine.log(), "");
}

// `make` itself: the package is there before CMake is first started.
TEST(DebianPackages, MakeInstallsBeforeItBuilds) {
    fake_machine machine(build_packages, "0", false);
    const program_result r = machine.run({"make", "-C", REPOSITORY_DIR, "BUILD=/nonexistent/build", "all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(machine.log(),
              "apt-get update -qq\napt-get install -y -qq libedit-dev\ncmake -S\ncmake --build\n");
}

}  // namespace
