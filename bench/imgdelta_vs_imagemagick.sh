#!/bin/bash
# Times imgdelta against ImageMagick's `compare -metric AE` on the same two
# 1920 x 1080 plain PPM pictures that differ in a tenth of their pixels, and
# prints the median wall time of each and their ratio. ImageMagick runs as
# installed, with as many threads as it takes; imgdelta has one.
# Usage: imgdelta_vs_imagemagick.sh [path/to/imgdelta] [runs]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
imgdelta=${1:-$root/build/bin/imgdelta}
runs=${2:-5}
magick_compare=/usr/bin/compare  # Debian's imagemagick, not any other `compare` on PATH

[ -x "$imgdelta" ] || { echo "no imgdelta at $imgdelta: build it first (make)" >&2; exit 1; }
[ -x "$magick_compare" ] || { echo "$magick_compare missing: apt-get install imagemagick" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every tenth pixel of the second picture differs from the first.
awk -v w=1920 -v h=1080 -v a="$work/a.ppm" -v b="$work/b.ppm" 'BEGIN {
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

echo "imgdelta:  $("$imgdelta" "$work/a.ppm" "$work/b.ppm" 2>&1 >/dev/null | head -1)"
echo "ImageMagick AE: $("$magick_compare" -metric AE "$work/a.ppm" "$work/b.ppm" null: 2>&1 || true)"
ours=$(median_time "$imgdelta" "$work/a.ppm" "$work/b.ppm")
theirs=$(median_time "$magick_compare" -metric AE "$work/a.ppm" "$work/b.ppm" null:)
printf 'median of %d runs: imgdelta %.3f s, compare -metric AE %.3f s\n' "$runs" "$ours" "$theirs"
awk -v ours="$ours" -v theirs="$theirs" 'BEGIN { printf "ratio (compare / imgdelta): %.2f\n", theirs / ours }'
