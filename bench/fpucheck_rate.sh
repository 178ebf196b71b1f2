#!/bin/sh
# Pairs per second of fpucheck, against the rate at which the shell can start
# the bare pipeline `yes a | true`, the floor of every classic test cycle;
# then batched and parallel runs against the classic one.
#
# Usage: bench/fpucheck_rate.sh [seconds] [loops] [bin_dir]
# seconds: length of each fpucheck run (default 5); loops: runs of each bare
# command loop (default 500); bin_dir: the folder with fpucheck, simulate and
# fpucheck.bin (default build/bin of this tree).
#
# Each run is bounded by --seconds and reads its rate from its summary. With
# K = 1 and one job it is the classic cycle, the same as fpucheck without
# options: one pair per simulator command, in the current folder. All the
# figures come from one run of this script, so that they compare as ratios
# however busy the machine is.
set -eu

seconds=${1:-5}
loops=${2:-500}
bin_dir=${3:-$(dirname "$0")/../build/bin}
for program in fpucheck simulate fpucheck.bin; do
    if [ ! -f "$bin_dir/$program" ]; then
        echo "fpucheck_rate: $bin_dir/$program not found (build first)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin_dir/fpucheck" "$bin_dir/simulate" "$bin_dir/fpucheck.bin" "$work"
cd "$work"
# The private folders of the jobs, beside the copies.
TMPDIR=$work
export TMPDIR

now() { date +%s.%N; }
rate() { echo "$1 $2 $3" | awk '{ printf "%.1f", $1 / ($3 - $2) }'; }

# The rate of `sh -c "$1"` over $loops runs; the loop itself uses builtins
# only, so that it starts nothing besides the command.
loop_rate() {
    i=0
    start=$(now)
    while [ "$i" -lt "$loops" ]; do
        sh -c "$1"
        i=$((i + 1))
    done
    rate "$loops" "$start" "$(now)"
}

# The pairs per second of fpucheck with K pairs per simulator run and N jobs.
fpucheck_rate() {
    status=0
    ./fpucheck --seconds "$seconds" --batch "$1" --jobs "$2" > report.txt 2> /dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        echo "fpucheck_rate: fpucheck --batch $1 --jobs $2 ended with status $status" >&2
        cat report.txt >&2
        exit 1
    fi
    awk '/^rate +: / { print $3 }' report.txt
}

bare=$(loop_rate 'yes a | true > /dev/null')
printf '\0\0\0\0\0\0\0\0' > input.bin
command=$(loop_rate 'yes a | ./simulate fpucheck.bin input.bin output.bin > /dev/null')
echo "bare 'yes a | true' loop:   $bare per second"
echo "simulator command loop:     $command per second (the command fpucheck runs, on a zero pair)"

cores=$(nproc)
printf '%-7s %15s %15s\n' K "jobs 1" "jobs $cores"
for K in 1 64 4096; do
    one=$(fpucheck_rate "$K" 1)
    all=$(fpucheck_rate "$K" "$cores")
    printf '%-7s %15s %15s\n' "$K" "$one" "$all"
    [ "$K" -eq 1 ] && classic=$one
    [ "$K" -eq 4096 ] && widest=$all
done
echo "fpucheck:                   $classic pairs per second (classic: K = 1, one job)"
echo "$classic $bare" | awk '{ printf "ratio fpucheck / bare loop: %.3f\n", $1 / $2 }'
echo "$widest $classic" | awk -v cores="$cores" \
    '{ printf "ratio K = 4096 with %d jobs / classic: %.0f\n", cores, $1 / $2 }'
