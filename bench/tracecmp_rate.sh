#!/bin/sh
# tracecmp's throughput against cmp's on the same two files: a trace of the
# integer mix written by simulate --trace and a copy of it, then the trace
# against its board form (pc, word, effect) and with --fields, which compare
# line by line. Each figure is the median of 3 runs from the page cache;
# throughput counts the bytes of both files.
#
# Usage: bench/tracecmp_rate.sh BIN_DIR BENCH_DIR [ITERATIONS]
# BIN_DIR holds simulate and tracecmp (a build's bin/, its helpers/ beside it
# process_timer), BENCH_DIR integer_mix.bin;
# ITERATIONS of the integer mix (default 1000000: 16 million instructions,
# an 856 MB trace).
set -eu
bin=$(cd "$1" && pwd)
bench=$(cd "$2" && pwd)
iterations=${3:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

n=$iterations
printf '%b' "$(printf '\\0%03o' $((n & 255)) $((n >> 8 & 255)) $((n >> 16 & 255)) $((n >> 24 & 255)))" > count.in
"$bin/simulate" -t expected.trace "$bench/integer_mix.bin" count.in /dev/null > /dev/null < /dev/null
cp expected.trace copy.trace
cut -f2,3,5 expected.trace > board.trace
cat expected.trace copy.trace board.trace > /dev/null

lines=$(wc -l < expected.trace)
bytes=$(wc -c < expected.trace)
board_bytes=$(wc -c < board.trace)
median() { "$bin/../helpers/process_timer" 3 "$@"; }
rate() { echo "$1 $2" | awk '{ printf "%.0f", $1 / $2 / 1e6 }'; }
cmp_time=$(median /usr/bin/cmp expected.trace copy.trace)
same_time=$(median "$bin/tracecmp" expected.trace copy.trace)
board_time=$(median "$bin/tracecmp" expected.trace board.trace)
fields_time=$(median "$bin/tracecmp" --fields pc,word,effect expected.trace copy.trace)
both=$((2 * bytes))
echo "tracecmp on a trace of $lines instructions ($bytes bytes), median of 3 runs:"
printf '  %-40s %6.2f s %6s MB/s\n' "cmp, the trace and a copy" "$cmp_time" "$(rate $both "$cmp_time")"
printf '  %-40s %6.2f s %6s MB/s\n' "tracecmp, the trace and a copy" "$same_time" "$(rate $both "$same_time")"
printf '  %-40s %6.2f s %6s MB/s\n' "tracecmp, the trace and its board form" "$board_time" \
    "$(rate $((bytes + board_bytes)) "$board_time")"
printf '  %-40s %6.2f s %6s MB/s\n' "tracecmp --fields pc,word,effect, a copy" "$fields_time" "$(rate $both "$fields_time")"
echo "ratio tracecmp / cmp throughput: $(echo "$cmp_time $same_time" | awk '{ printf "%.2f", $1 / $2 }')"
