#!/bin/sh
# Runs the bundled examples on the simulator and shows what they wrote.
# Usage: demo.sh BUILD_DIR [PROGRAM_DIR]
# The programs come from BUILD_DIR/bin, and the example images from
# BUILD_DIR/examples. Given PROGRAM_DIR (an installed /usr/bin, say), the
# programs come from there, and its assemble makes the images afresh in a
# folder of their own; the host's reference renderer stays BUILD_DIR's.
# DEMO_SIZE=WxH in the environment renders the ray tracer's picture at WxH
# (320x240 without it).
set -e
build=$(cd "$1" && pwd)
size=${DEMO_SIZE:-}
examples=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 2 ]; then
    bin=$build/bin
    work=$build/examples
    png=$build/raytrace.png
else
    bin=$(cd "$2" && pwd)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    png=$work/raytrace.png
    "$bin/assemble" "$examples/histogram.s" -o "$work/histogram.bin"
    "$bin/assemble" "$examples/mandelbrot.s" -o "$work/mandelbrot.bin" \
        --listing-command "$bin/disasm mandelbrot.bin"
    "$bin/assemble" "$examples/raytrace/raytrace.s" -o "$work/raytrace.bin"
    "$bin/compile" "$examples/raytrace/raytrace.c" -o "$work/raytrace_c.bin"
fi
cd "$work"

echo "== simulate histogram.bin histogram.txt histogram.out"
echo "   (a letter histogram of one line of text: loops, LOAD/STORE, GET and PUT)"
"$bin/simulate" histogram.bin "$examples/histogram.txt" histogram.out > histogram.stats
echo
echo "-- histogram.out, what the program wrote:"
cat histogram.out
echo
echo "-- the statistics table on standard output:"
cat histogram.stats

echo
echo "== simulate mandelbrot.bin /dev/null mandelbrot.out, answering the console with b"
echo "   (the Mandelbrot set drawn with FMUL, FADD, FSUB and FBL; a breakpoint after"
echo "   the picture stops the run once, and the console lists the code around it)"
echo
echo b | "$bin/simulate" mandelbrot.bin /dev/null mandelbrot.out
echo
echo "-- mandelbrot.out, what the program wrote:"
cat mandelbrot.out

echo
echo "== the ray tracer: a scene packed by scenepack, rendered by raytrace.bin on the"
echo "   simulator (GET reads the scene, PUT writes a P3 picture), checked against"
echo "   the same algorithm on the host, and converted to PNG"
scene=$examples/raytrace/scenes/demo.txt
echo
echo "\$ scenepack ${size:+--size $size }< $scene > raytrace_scene.bin"
"$bin/scenepack" ${size:+--size "$size"} < "$scene" > raytrace_scene.bin
echo "\$ simulate raytrace.bin raytrace_scene.bin raytrace.ppm"
"$bin/simulate" raytrace.bin raytrace_scene.bin raytrace.ppm > raytrace.stats
# The ray tracer has no exit status: a size it has no room for is a picture
# of one error comment.
if [ "$(head -c 8 raytrace.ppm)" = "# error:" ]; then
    echo "demo.sh: the ray tracer rendered no picture: $(cat raytrace.ppm)" >&2
    exit 1
fi
echo
echo "-- the statistics table on standard output:"
cat raytrace.stats
echo
echo "\$ raytrace_reference raytrace_scene.bin > raytrace_reference.ppm"
"$build/helpers/raytrace_reference" raytrace_scene.bin > raytrace_reference.ppm
echo "\$ imgdelta raytrace.ppm raytrace_reference.ppm > raytrace_delta.ppm"
"$bin/imgdelta" raytrace.ppm raytrace_reference.ppm > raytrace_delta.ppm
# imgdelta sees the 8-bit channels; the checksum line of the header every bit
# of the colours behind them.
if ! cmp -s raytrace.ppm raytrace_reference.ppm; then
    echo "demo.sh: raytrace.ppm and raytrace_reference.ppm differ" >&2
    exit 1
fi
echo "(the two pictures are equal byte for byte, $(sed -n 2p raytrace.ppm) included)"
echo "\$ pnmtopng raytrace.ppm > $png"
pnmtopng raytrace.ppm > "$png"

echo
echo "== the same ray tracer in C (raytrace/raytrace.c), compiled by compile into"
echo "   raytrace_c.bin, on the same scene"
echo "\$ simulate raytrace_c.bin raytrace_scene.bin raytrace_c.ppm"
"$bin/simulate" raytrace_c.bin raytrace_scene.bin raytrace_c.ppm > raytrace_c.stats
if [ "$(head -c 8 raytrace_c.ppm)" = "# error:" ]; then
    echo "demo.sh: the ray tracer in C rendered no picture: $(cat raytrace_c.ppm)" >&2
    exit 1
fi
if ! cmp -s raytrace_c.ppm raytrace_reference.ppm; then
    echo "demo.sh: raytrace_c.ppm and raytrace_reference.ppm differ" >&2
    exit 1
fi
echo "(equal byte for byte to the reference's picture too)"
echo "-- the instructions each took:"
echo "   assembly: $(grep TOTAL raytrace.stats)"
echo "   C:        $(grep TOTAL raytrace_c.stats)"
