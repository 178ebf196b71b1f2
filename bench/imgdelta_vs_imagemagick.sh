#!/bin/bash
# Times imgdelta against ImageMagick's `compare -metric AE` on the same two
# 4000 x 3000 pictures that differ in a tenth of their pixels, as plain PPM,
# binary PPM and PNG, and prints the median wall time of each, their ratio,
# and the largest resident memory of each program beside the size of the two
# pictures' pixels in imgdelta (3 bytes a pixel of a binary or PNG picture of
# 8 bits, 12 of a plain one). ImageMagick runs as installed, with as many
# threads as it takes; imgdelta has one.
# Usage: imgdelta_vs_imagemagick.sh [path/to/imgdelta] [runs]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
imgdelta=${1:-$root/build/bin/imgdelta}
runs=${2:-5}
magick_compare=/usr/bin/compare  # Debian's imagemagick, not any other `compare` on PATH

[ -x "$imgdelta" ] || { echo "no imgdelta at $imgdelta: build it first (make)" >&2; exit 1; }
[ -x "$magick_compare" ] || { echo "$magick_compare missing: apt-get install imagemagick" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing: apt-get install time" >&2; exit 1; }
command -v pnmtopng >/dev/null || { echo "pnmtopng missing: apt-get install netpbm" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every tenth pixel of the second picture differs from the first.
width=4000 height=3000
awk -v w=$width -v h=$height -v a="$work/a.ppm" -v b="$work/b.ppm" 'BEGIN {
    printf "P3\n%d %d\n255\n", w, h > a
    printf "P3\n%d %d\n255\n", w, h > b
    for (i = 0; i < w * h; i++) {
        r = (i * 7) % 256; g = (i * 13 + int(i / w)) % 256; bl = (i * 29) % 256
        print r, g, bl > a
        if (i % 10 == 0) { r = (r + 1 + i % 50) % 256; bl = 255 - bl }
        print r, g, bl > b
    }
}'

# Median wall time in seconds of running the command `runs` times.
median_time() {
    local times=() start end
    for ((run = 0; run < runs; run++)); do
        start=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 || true  # compare exits 1 for pictures that differ
        end=$EPOCHREALTIME
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
    done
    printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p"
}

# The largest resident set of a run, in MB.
max_rss() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.0f", $1 / 1024 }'
}

ppmtoppm < "$work/a.ppm" > "$work/a_raw.ppm"
ppmtoppm < "$work/b.ppm" > "$work/b_raw.ppm"
pnmtopng "$work/a.ppm" > "$work/a.png"
pnmtopng "$work/b.ppm" > "$work/b.png"

echo "imgdelta:       $("$imgdelta" "$work/a.ppm" "$work/b.ppm" 2>&1 >/dev/null | head -1)"
echo "ImageMagick AE: $("$magick_compare" -metric AE "$work/a.ppm" "$work/b.ppm" null: 2>&1 || true)"
echo "two pictures' pixels in imgdelta: $((2 * width * height * 3 / 1000000)) MB binary and PNG," \
    "$((2 * width * height * 12 / 1000000)) MB plain"
printf '%-12s %12s %12s %8s %14s %14s\n' input imgdelta compare ratio "imgdelta RSS" "compare RSS"
for form in plain:.ppm binary:_raw.ppm png:.png; do
    name=${form%%:*} suffix=${form#*:}
    a=$work/a$suffix b=$work/b$suffix
    ours=$(median_time "$imgdelta" "$a" "$b")
    theirs=$(median_time "$magick_compare" -metric AE "$a" "$b" null:)
    printf '%-12s %10.3f s %10.3f s %8.2f %11s MB %11s MB\n' "$name" "$ours" "$theirs" \
        "$(awk -v o="$ours" -v t="$theirs" 'BEGIN { print t / o }')" \
        "$(max_rss "$imgdelta" "$a" "$b")" "$(max_rss "$magick_compare" -metric AE "$a" "$b" null:)"
done
echo "(median of $runs runs; ratio = compare / imgdelta)"
