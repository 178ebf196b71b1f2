#!/bin/sh
# Runs every fuzz target of BUILD_DIR (configured with FUZZ=ON) for SECONDS,
# all at the same time, and reports each one's runs and findings.
# Usage: run_fuzzers.sh BUILD_DIR SECONDS [smoke]
#
# A normal run starts from the seed corpus in fuzz/corpus/<name> and from
# what earlier runs collected in BUILD_DIR/fuzz/corpus/<name>, and adds what
# it finds there. The assembler also starts from the repository's own
# programs (examples, benchmarks, fpucheck's test program). A smoke run starts from the seeds alone and keeps nothing.
# A crash, a hang (10 s on one input), a leak or a sanitizer report is saved
# as BUILD_DIR/fuzz/findings/<name>-*, and the status is 1.
set -u
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz
mkdir -p "$work/findings" "$work/logs"
suffix=""
if [ "${3:-}" = smoke ]; then
    suffix=-smoke
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
fi

programs=$work/programs
rm -rf "$programs"
mkdir -p "$programs"
cp "$here"/../examples/*.s "$here"/../bench/*.s "$here"/../fpucheck/*.s "$programs"
c_programs=$work/c_programs
rm -rf "$c_programs"
mkdir -p "$c_programs"
cp "$here"/../compile/tests/programs/*.c "$here"/../examples/raytrace/raytrace.c "$c_programs"

names="ppm scene assembler simulator engines trace vectors timing profile compiler symbol_map debug_console"
for name in $names; do
    corpus=$work/corpus/$name
    [ -n "$suffix" ] && corpus=$scratch/$name
    mkdir -p "$corpus"
    dict=""
    [ -f "$here/$name.dict" ] && dict=-dict=$here/$name.dict
    programs_as_seeds=""
    [ "$name" = assembler ] && programs_as_seeds=$programs
    [ "$name" = compiler ] && programs_as_seeds=$c_programs
    "$build/tests/fuzz_$name" -max_total_time="$seconds" -timeout=10 ${dict:+"$dict"} \
        -artifact_prefix="$work/findings/$name-" "$corpus" "$here/corpus/$name" \
        ${programs_as_seeds:+"$programs_as_seeds"} > "$work/logs/$name$suffix.log" 2>&1 &
    eval "pid_$name=$!"
done

status=0
for name in $names; do
    eval "wait \$pid_$name"
    result=$?
    log=$work/logs/$name$suffix.log
    if [ $result -eq 0 ]; then
        runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log")
        echo "fuzz_$name: ${runs:-no runs}, nothing found"
    else
        status=1
        echo "fuzz_$name: FOUND a fault, see $log:"
        grep -E "^(==[0-9]+==|SUMMARY|artifact_prefix)" "$log" | head -5
    fi
done
exit $status
