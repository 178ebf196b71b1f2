#!/bin/sh
# Runs the bundled examples on the simulator and shows what they wrote.
# Usage: demo.sh BUILD_DIR
set -e
build=$(cd "$1" && pwd)
examples=$(cd "$(dirname "$0")" && pwd)
work=$build/examples
cd "$work"

echo "== simulate histogram.bin histogram.txt histogram.out"
echo "   (a letter histogram of one line of text: loops, LOAD/STORE, GET and PUT)"
"$build/bin/simulate" histogram.bin "$examples/histogram.txt" histogram.out > histogram.stats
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
echo b | "$build/bin/simulate" mandelbrot.bin /dev/null mandelbrot.out
echo
echo "-- mandelbrot.out, what the program wrote:"
cat mandelbrot.out
