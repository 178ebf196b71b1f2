#!/bin/sh
# The ray tracer's profile on its demo scene, for simulate/README.md: writes
# the flame graph to simulate/raytrace_flame.svg and prints the head of the
# flat profile and the cycle estimates under the models of examples/timing/.
# Usage: tools/raytrace_profile.sh BUILD_DIR (make flame-graph runs it)
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/scenepack" < "$here/examples/raytrace/scenes/demo.txt" > "$work/scene.bin"
# From beside the image, so that the graph's title names it alone.
cd "$build/bin"
./simulate --profile="$work/profile.txt" --flame="$here/simulate/raytrace_flame.svg" raytrace.bin \
    "$work/scene.bin" /dev/null > /dev/null
echo "simulate/raytrace_flame.svg written; the flat profile's head:"
sed -n '/^        self/,/^$/p' "$work/profile.txt" | head -n 16
for model in "$here"/examples/timing/*.timing; do
    echo
    echo "under examples/timing/$(basename "$model"):"
    "$build/bin/simulate" --timing="$model" "$build/bin/raytrace.bin" "$work/scene.bin" /dev/null | tail -n 3
done
