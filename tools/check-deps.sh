#!/bin/sh
# Checks that the Debian packages a make target needs are installed, and names
# each one that is missing. Usage: check-deps.sh build|test|demo|bench|fuzz|format|scripts
missing=""
need() {  # need PACKAGE TEST...
    package=$1; shift
    "$@" >/dev/null 2>&1 || missing="$missing $package"
}
has_command() { command -v "$1"; }
has_file() { test -e "$1"; }
# moreutils has a parallel of its own, which the tests cannot use.
has_gnu_parallel() { parallel --version | grep -q 'GNU parallel'; }
# The style is clang-format 14's: another version formats some lines otherwise.
has_clang_format_14() { clang-format --version | grep -q 'version 14\.'; }
# libFuzzer's runtime, under the directory of clang 14's exact version.
has_fuzzer_runtime() { ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a; }
need_build() {
    need make has_command make
    need cmake has_command cmake
    need g++ has_command g++
    need pkg-config has_command pkg-config
    need libpng-dev has_file /usr/include/png.h
    need libedit-dev has_file /usr/include/histedit.h
}
need_fuzzer() {
    need clang has_command clang++
    need libclang-rt-14-dev has_fuzzer_runtime
}

case "$1" in
    build)
        need_build ;;
    test)
        need_build
        need libgtest-dev has_file /usr/include/gtest/gtest.h
        need netpbm has_command pamfile
        need pngcheck has_command pngcheck
        need imagemagick has_file /usr/bin/compare
        need parallel has_gnu_parallel
        need verilator has_command verilator
        need iverilog has_command iverilog
        need_fuzzer ;;
    demo)
        need_build
        need netpbm has_command pnmtopng ;;
    bench)
        need_build
        need valgrind has_command valgrind ;;
    fuzz)
        need_build
        need_fuzzer ;;
    format)
        need clang-format has_clang_format_14 ;;
    scripts)
        need shellcheck has_command shellcheck ;;
    *)
        echo "usage: check-deps.sh build|test|demo|bench|fuzz|format|scripts" >&2
        exit 2 ;;
esac
if [ -n "$missing" ]; then
    echo "missing Debian packages:$missing" >&2
    echo "install them with: apt-get install$missing" >&2
    exit 1
fi
