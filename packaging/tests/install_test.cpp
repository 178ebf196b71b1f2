// `make install` into a DESTDIR and the Debian package into a scratch root
// (dpkg --root): every program, its man page and completion, the assembly
// library and fpucheck's test program where the programs look for them; the
// demo runs from the installed programs; and both go again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "testing/run_program.h"

namespace {

std::vector<std::string> programs() {
    std::vector<std::string> names;
    std::istringstream list(PROGRAMS_TEXT);
    for (std::string name; list >> name;) names.push_back(name);
    return names;
}

program_result shell(const std::string& script, const std::vector<std::string>& args = {}) {
    std::vector<std::string> all{"-c", script, "sh"};
    all.insert(all.end(), args.begin(), args.end());
    return run_program("/bin/sh", all);
}

// What an installed tree under ROOT/usr holds, and the demo run from it.
void expect_installed(const std::filesystem::path& root) {
    const std::filesystem::path usr = root / "usr";
    for (const std::string& program : programs()) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(std::filesystem::exists(usr / "bin" / program));
        EXPECT_TRUE(std::filesystem::exists(usr / "share/man/man1" / (program + ".1.gz")));
        EXPECT_TRUE(std::filesystem::exists(usr / "share/bash-completion/completions" / program));
    }
    EXPECT_TRUE(std::filesystem::exists(usr / "share/processor_tools/fpucheck.bin"));
    EXPECT_TRUE(std::filesystem::exists(usr / "share/processor_tools/asmlib/words.s"));
    EXPECT_TRUE(std::filesystem::exists(usr / "share/doc/processor-tools/copyright"));
    const program_result demo =
        run_program(REPOSITORY_DIR "/examples/demo.sh", {BUILD_DIR, (usr / "bin").string()});
    EXPECT_EQ(demo.status, 0) << demo.err;
    EXPECT_NE(demo.out.find("(the two pictures are equal byte for byte"), std::string::npos) << demo.out;
}

TEST(Install, IntoDestdirAndOutAgain) {
    temp_dir root;
    const program_result install =
        shell("DESTDIR=\"$1\" cmake --install \"$2\" --prefix /usr", {root.path().string(), BUILD_DIR});
    ASSERT_EQ(install.status, 0) << install.err;
    expect_installed(root.path());
    const program_result uninstall = shell(
        "DESTDIR=\"$1\" \"$2\" \"$3\"",
        {root.path().string(), REPOSITORY_DIR "/packaging/uninstall.sh", BUILD_DIR "/install_manifest.txt"});
    EXPECT_EQ(uninstall.status, 0) << uninstall.err;
    const program_result left = shell("cd \"$1\" && find . -type f", {root.path().string()});
    EXPECT_EQ(left.out, "") << "left after make uninstall";
}

// Typographic warnings of table layout aside (narrow columns that cannot
// break a line, a table longer than the page of an 80-column terminal), man
// reads every page without a warning, and whatis finds its NAME line.
TEST(Install, ManPagesReadCleanly) {
    for (const std::string& program : programs()) {
        SCOPED_TRACE(program);
        const std::string page = BUILD_DIR "/manuals/" + program + ".1.gz";
        const program_result man = shell(
            "MANWIDTH=80 man --warnings -l \"$1\" 2>&1 >/dev/null | grep -v \"can't break line\\|cannot adjust line\\|will not fit on one page\"",
            {page});
        EXPECT_EQ(man.out, "");
        const program_result whatis = run_program("/usr/bin/lexgrog", {page});
        EXPECT_EQ(whatis.out.rfind(page + ": \"" + program + " - ", 0), 0u) << whatis.out;
    }
}

TEST(Package, PassesLintianAndInstallsIntoAScratchRoot) {
    const program_result made = run_program(REPOSITORY_DIR "/packaging/make_package.sh", {BUILD_DIR});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err.find("E: "), std::string::npos) << made.err;
    std::string package = made.out;
    package.pop_back();  // its line end
    temp_dir root;
    const program_result installed = shell(
        "mkdir -p \"$1/var/lib/dpkg/info\" \"$1/var/lib/dpkg/updates\" && touch \"$1/var/lib/dpkg/status\" && "
        "dpkg --root=\"$1\" --log=/dev/null --force-depends -i \"$2\"",
        {root.path().string(), package});
    ASSERT_EQ(installed.status, 0) << installed.err;
    expect_installed(root.path());
    const program_result version = run_program((root / "usr/bin/simulate").string(), {"--version"});
    EXPECT_EQ(version.status, 0);
    const program_result removed = shell(
        "dpkg --root=\"$1\" --log=/dev/null -r processor-tools >&2 && cd \"$1\" && "
        "find . -path ./var -prune -o -type f -print",
        {root.path().string()});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "") << "left after dpkg -r";
}

}  // namespace
