#!/bin/sh
# The simulator's benchmark suite. Usage: bench/run_benchmarks.sh BUILD_DIR
#
# For each benchmark program: the simulated instructions (TOTAL of the
# statistics table), the host instructions per simulated instruction counted
# by callgrind (a full run minus a short run of the same image, so that
# start-up cancels out), and the wall-clock rate in millions of simulated
# instructions per second (median of several runs). Then simulate's start-up
# against a bare /bin/true, and fpucheck's cycle rate against the bare shell
# pipeline, with its batched and parallel rates against the classic one. The
# figures go to BUILD_DIR/bench.json as well.
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The iteration count as read_file: 4 bytes, least significant first, each
# written as an octal escape that printf's %b turns into the byte.
count_file() {
    printf '%b' "$(printf '\\0%03o' $(($2 & 255)) $(($2 >> 8 & 255)) $(($2 >> 16 & 255)) $(($2 >> 24 & 255)))" > "$1"
}
total() { "$bin/simulate" "$1" "$2" out.bin | awk '/^TOTAL/ { print $3 }'; }
host_instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/simulate" "$1" "$2" out.bin 2>&1 >/dev/null |
        awk '/Collected/ { print $4 }'
}

# measure PROGRAM ITERATIONS CALLGRIND_ITERATIONS: ITERATIONS for the timed
# run, CALLGRIND_ITERATIONS for the short one of callgrind's two runs.
measure() {
    program=$1 image=$build/bench/$1.bin
    count_file long.in "$2"
    count_file small.in "$3"
    count_file big.in "$(($3 * 11))"
    instructions=$(total "$image" long.in)
    small_total=$(total "$image" small.in)
    big_total=$(total "$image" big.in)
    small_host=$(host_instructions "$image" small.in)
    big_host=$(host_instructions "$image" big.in)
    per_instruction=$(echo "$big_host $small_host $big_total $small_total" | awk '{ printf "%.2f", ($1 - $2) / ($3 - $4) }')
    seconds=$("$bin/process_timer" 5 "$bin/simulate" "$image" long.in out.bin)
    mips=$(echo "$instructions $seconds" | awk '{ printf "%.1f", $1 / $2 / 1e6 }')
    printf '%-12s %15s %14s %8s\n' "$program" "$instructions" "$per_instruction" "$mips"
    json="$json$separator{\"name\": \"$program\", \"instructions\": $instructions, \"host_per_instruction\": $per_instruction, \"mips\": $mips}"
    separator=", "
}

printf '%-12s %15s %14s %8s\n' program instructions host/instr MIPS
json="{\"programs\": ["
separator=""
measure integer_mix 20000000 100000
measure memory_mix 1000 10
measure float_mix 10000000 50000
measure sincos_mix 2000000 10000

# Start-up: a one-instruction image, against a process that does nothing.
printf '\377\377\000\340' > one.bin
: > empty.in
startup=$("$bin/process_timer" 201 "$bin/simulate" one.bin empty.in out.bin)
true_start=$("$bin/process_timer" 201 /bin/true)
startup_ratio=$(echo "$startup $true_start" | awk '{ printf "%.2f", $1 / $2 }')
echo
echo "simulate start-up: $(echo "$startup" | awk '{ printf "%.0f", $1 * 1e6 }') us," \
     "/bin/true: $(echo "$true_start" | awk '{ printf "%.0f", $1 * 1e6 }') us, ratio $startup_ratio"
json="$json], \"startup_seconds\": $startup, \"true_seconds\": $true_start, \"startup_ratio\": $startup_ratio"

if [ -x "$here/fpucheck_rate.sh" ] && [ -f "$bin/fpucheck" ]; then
    echo
    "$here/fpucheck_rate.sh" 5 300 "$bin" | tee fpucheck.txt
    ratio=$(awk '/^ratio fpucheck/ { print $NF }' fpucheck.txt)
    batch_ratio=$(awk '/^ratio K = 4096/ { print $NF }' fpucheck.txt)
    [ -n "$ratio" ] && json="$json, \"fpucheck_ratio\": $ratio"
    [ -n "$batch_ratio" ] && json="$json, \"fpucheck_batch_ratio\": $batch_ratio"
fi
echo "$json}" > "$build/bench.json"
echo
echo "written to $build/bench.json"
