#!/bin/sh
# Pairs per second of fpucheck, against the rate at which the shell can start
# the bare pipeline `yes a | true`, the floor of every test cycle.
#
# Usage: bench/fpucheck_rate.sh [seconds] [loops] [bin_dir]
# seconds: length of the fpucheck run (default 5); loops: runs of each bare
# command loop (default 500); bin_dir: the folder with fpucheck, simulate and
# fpucheck.bin (default build/bin of this tree).
#
# fpucheck prints nothing per pair, so its pairs are counted afterwards: it
# seeds its generator with the time at its start, and the operands left in
# input.bin are found in the generator's sequence for that seed.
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

bare=$(loop_rate 'yes a | true > /dev/null')

printf '\0\0\0\0\0\0\0\0' > input.bin
command=$(loop_rate 'yes a | ./simulate fpucheck.bin input.bin output.bin > /dev/null')

first_seed=$(date +%s)
start=$(now)
status=0
timeout "$seconds" ./fpucheck > report.txt || status=$?
stop=$(now)
if [ "$status" -ne 124 ]; then
    echo "fpucheck_rate: fpucheck ended by itself with status $status" >&2
    cat report.txt >&2
    exit 1
fi

# The number of pairs drawn: the position of input.bin's pair in the
# MT19937 sequence of the start-up second (or the next, if it turned).
pairs=$(perl -e '
    use strict; use warnings;
    my ($first_seed, $limit) = @ARGV;
    open(my $in, "<:raw", "input.bin") or die "input.bin: $!\n";
    read($in, my $bytes, 8) == 8 or die "input.bin: short\n";
    my ($a, $b) = unpack("V2", $bytes);
    sub operand { my $w = shift; ($w & 0x7F800000) ? $w : ($w & 0x80000000) }
    for my $seed ($first_seed .. $first_seed + 2) {
        my @mt = ($seed & 0xFFFFFFFF);
        for my $i (1 .. 623) {
            my $p = $mt[$i - 1] ^ ($mt[$i - 1] >> 30);
            # 1812433253 * p mod 2^32, in halves to stay within 64 bits.
            my $lo = ($p & 0xFFFF) * 1812433253;
            my $hi = (($p >> 16) * 1812433253) & 0xFFFF;
            $mt[$i] = ($lo + ($hi << 16) + $i) & 0xFFFFFFFF;
        }
        my $mti = 624;
        my $next = sub {
            if ($mti >= 624) {
                for my $k (0 .. 623) {
                    my $y = ($mt[$k] & 0x80000000) | ($mt[($k + 1) % 624] & 0x7FFFFFFF);
                    $mt[$k] = $mt[($k + 397) % 624] ^ ($y >> 1) ^ (($y & 1) ? 0x9908B0DF : 0);
                }
                $mti = 0;
            }
            my $y = $mt[$mti++];
            $y ^= $y >> 11;
            $y ^= ($y << 7) & 0x9D2C5680;
            $y ^= ($y << 15) & 0xEFC60000;
            $y ^= $y >> 18;
            return $y & 0xFFFFFFFF;
        };
        for my $n (1 .. $limit) {
            my $left = operand($next->());
            my $right = operand($next->());
            # The pair found was in flight when the run was ended.
            if ($left == $a && $right == $b) { print $n - 1, "\n"; exit 0; }
        }
    }
    die "the pair in input.bin is not in the sequences of the seeds tried\n";
' "$first_seed" 10000000)

fpucheck=$(rate "$pairs" "$start" "$stop")
echo "bare 'yes a | true' loop:   $bare per second"
echo "simulator command loop:     $command per second (the command fpucheck runs, on a zero pair)"
echo "fpucheck:                   $fpucheck pairs per second ($pairs pairs in ${seconds} s)"
echo "$fpucheck $bare" | awk '{ printf "ratio fpucheck / bare loop: %.3f\n", $1 / $2 }'
