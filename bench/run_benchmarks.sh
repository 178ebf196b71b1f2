#!/bin/sh
# The simulator's benchmark suite. Usage: bench/run_benchmarks.sh BUILD_DIR
#
# For each benchmark program, on every engine of simulate (the translating
# engine, the block engine and the reference engine, those the build has):
# the simulated instructions (TOTAL of the statistics table), the host
# instructions per simulated instruction counted by callgrind (a big run
# minus a small run of the same image, so that start-up cancels out), and
# the wall-clock rate in millions of simulated instructions per second
# (median of 5 runs), with the ratio of each engine's wall time to the
# default engine's from the same script run. The mixes (bench/*.s) come
# first, then the examples at a size that runs about a second: histogram on
# 40 MB of text, Mandelbrot with its iteration limit raised from 30 to
# 32767, and the ray tracer on its demo scene with its instruction mix. Then
# the integer and memory loops on qemu-user's riscv64 JIT against the
# default engine (when Debian's qemu-user and gcc-riscv64-linux-gnu are
# there), what the debugger's stops, its console (on a run that reaches no
# stop) and a profile cost, where the SIN/COS mix spends its host
# instructions, simulate's start-up against a bare /bin/true and with a map
# of a million labels, fpucheck's cycle rate against the bare shell
# pipeline, with its batched and parallel rates against the classic one, and
# tracecmp's throughput against cmp's on the same two traces. The figures go to
# BUILD_DIR/bench.json as well.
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
# ENGINE IMAGE INPUT [OPTION]...: TOTAL of the run; every console stop is answered b.
total() {
    engine=$1 image=$2 input=$3
    shift 3
    yes b | "$bin/simulate" --engine="$engine" "$@" "$image" "$input" /dev/null | awk '/^TOTAL/ { print $3 }'
}
host_instructions() {
    engine=$1 image=$2 input=$3
    shift 3
    yes b | valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/simulate" --engine="$engine" "$@" \
        "$image" "$input" /dev/null 2>&1 >/dev/null | awk '/Collected/ { print $4 }'
}
# ENGINE SMALL_IMAGE SMALL_INPUT BIG_IMAGE BIG_INPUT [OPTION]...: host per
# simulated instruction.
per_instruction() {
    engine=$1 small_image=$2 small_input=$3 big_image=$4 big_input=$5
    shift 5
    small_total=$(total "$engine" "$small_image" "$small_input" "$@")
    big_total=$(total "$engine" "$big_image" "$big_input" "$@")
    small_host=$(host_instructions "$engine" "$small_image" "$small_input" "$@")
    big_host=$(host_instructions "$engine" "$big_image" "$big_input" "$@")
    echo "$big_host $small_host $big_total $small_total" | awk '{ printf "%.2f", ($1 - $2) / ($3 - $4) }'
}
# The console, if a stop comes, reads the end of /dev/null: the run ends there.
seconds() { "$build/helpers/process_timer" 5 "$bin/simulate" --engine="$1" "$2" "$3" /dev/null; }
mips() { echo "$1 $2" | awk '{ printf "%.1f", $1 / $2 / 1e6 }'; }
ratio() { echo "$1 $2" | awk '{ printf "%.2f", $1 / $2 }'; }

# The engines the build has, the default first.
engines=""
for engine in jit block reference; do
    "$bin/simulate" --engine="$engine" --version > /dev/null 2>&1 && engines="$engines $engine"
done
engines=${engines# }
default=${engines%% *}
others=${engines#"$default"}

# measure NAME SMALL_IMAGE SMALL_INPUT BIG_IMAGE BIG_INPUT LONG_IMAGE LONG_INPUT:
# callgrind on the small and big runs, the wall clock on the long one.
measure() {
    instructions=$(total "$default" "$6" "$7")
    hosts="" rates="" ratios="" json_hosts="" json_rates="" json_ratios=""
    for engine in $engines; do
        host=$(per_instruction "$engine" "$2" "$3" "$4" "$5")
        time=$(seconds "$engine" "$6" "$7")
        eval "seconds_$engine=$time"
        hosts="$hosts $(printf '%9s' "$host")"
        rates="$rates $(printf '%8s' "$(mips "$instructions" "$time")")"
        json_hosts="$json_hosts${json_hosts:+, }\"$engine\": $host"
        json_rates="$json_rates${json_rates:+, }\"$engine\": $(mips "$instructions" "$time")"
    done
    default_time=$(eval echo "\$seconds_$default")
    for engine in $others; do
        time=$(eval echo "\$seconds_$engine")
        ratios="$ratios $(printf '%7s' "$(ratio "$time" "$default_time")")"
        json_ratios="$json_ratios${json_ratios:+, }\"$engine\": $(ratio "$time" "$default_time")"
    done
    printf '%-12s %12s%s%s%s\n' "$1" "$instructions" "$hosts" "$rates" "$ratios"
    json="$json$separator{\"name\": \"$1\", \"instructions\": $instructions,"
    json="$json \"host_per_instruction\": {$json_hosts}, \"mips\": {$json_rates},"
    json="$json \"time_over_$default\": {$json_ratios}}"
    separator=", "
}
# mix PROGRAM ITERATIONS CALLGRIND_ITERATIONS: ITERATIONS for the timed run,
# CALLGRIND_ITERATIONS for the small one of callgrind's two runs.
mix() {
    image=$build/bench/$1.bin
    count_file long.in "$2"
    count_file small.in "$3"
    count_file big.in "$(($3 * 11))"
    measure "$1" "$image" small.in "$image" big.in "$image" long.in
}

echo "engines: $engines (the default first)"
echo "host/instr: callgrind's host instructions per simulated instruction, by engine;"
echo "MIPS: millions of simulated instructions per second; time/$default: wall time over $default's"
echo
header=$(printf '%-12s %12s' program instructions)
for engine in $engines; do header="$header $(printf '%9s' "$engine")"; done
for engine in $engines; do header="$header $(printf '%8s' "$engine")"; done
for engine in $others; do header="$header $(printf '%7s' "$engine")"; done
count=$(echo "$engines" | wc -w)
printf '%-25s%*s%*s%s\n' "" $((10 * count)) "host/instr" $((9 * count)) "MIPS" "   time/$default"
echo "$header"
json="{\"engines\": \"$engines\", \"programs\": ["
separator=""
mix integer_mix 20000000 100000
mix memory_mix 1000 10
mix float_mix 10000000 50000
mix sincos_mix 2000000 10000

# The examples. histogram reads one line: its text repeated, without the
# newline, then one newline.
text() { yes "$(tr -d '\n' < "$here/../examples/histogram.txt")" | tr -d '\n' | head -c "$1"; echo; }
text 40000000 > long.txt
text 200000 > small.txt
text 2200000 > big.txt
histogram=$build/examples/histogram.bin
measure histogram "$histogram" small.txt "$histogram" big.txt "$histogram" long.txt
# Mandelbrot's iteration limit is the word ADDI r9, r0, 30 (0x0009001E);
# the points inside the set run to the limit.
with_limit() {
    at=$(od -An -v -tx4 "$build/examples/mandelbrot.bin" | tr -s ' ' '\n' | awk '/./ { if ($0 == "0009001e") { print n; exit } n++ }')
    [ -n "$at" ] || return 1
    cp "$build/examples/mandelbrot.bin" "$2"
    printf '%b' "$(printf '\\0%03o' $(($1 & 255)) $(($1 >> 8)))" |
        dd of="$2" bs=1 seek=$((4 * at)) conv=notrunc 2>/dev/null
}
if with_limit 300 mandelbrot_small.bin && with_limit 3300 mandelbrot_big.bin &&
   with_limit 32767 mandelbrot_long.bin; then
    cd "$build/examples"  # where its step command, ../bin/disasm, runs
    measure mandelbrot "$work/mandelbrot_small.bin" /dev/null "$work/mandelbrot_big.bin" /dev/null \
        "$work/mandelbrot_long.bin" /dev/null
    cd "$work"
else
    echo "mandelbrot: no iteration limit word 0x0009001E in mandelbrot.bin, left out"
fi

# The ray tracer on its demo scene, the realistic workload: the tests' 16 x 12
# picture and the demo's 320 x 240 for callgrind, the demo's for the clock.
"$bin/scenepack" < "$here/../examples/raytrace/scenes/demo.txt" > scene.bin
"$bin/scenepack" --size 16x12 < "$here/../examples/raytrace/scenes/demo.txt" > scene_small.bin
raytrace=$build/examples/raytrace.bin
measure raytrace "$raytrace" scene_small.bin "$raytrace" scene.bin "$raytrace" scene.bin

# The ray tracer's instruction mix, from the statistics table of one demo
# render: each opcode and function code by its share of TOTAL (CALC stands
# for the function codes, which are counted instead), the largest first.
echo
echo "raytrace on the demo scene, the instruction mix:"
yes b | "$bin/simulate" "$raytrace" scene.bin /dev/null > raytrace.stats
# "NAME COUNT SHARE" for each row of the table that counted something.
awk 'NR == FNR { if ($1 == "TOTAL") total = $3; next }
     { for (i = 1; i + 2 <= NF; i += 3)
           if ($(i + 1) == ":" && $i !~ /^(TOTAL|FERR|PFERR|LERR|CALC)$/ && $(i + 2) > 0)
               printf "%s %d %.1f\n", $i, $(i + 2), 100 * $(i + 2) / total }' raytrace.stats raytrace.stats \
    | sort -k2,2nr > mix.txt
head -n 16 mix.txt | awk '{ printf "  %-6s %11d %5.1f%%\n", $1, $2, $3 }'
awk '$1 ~ /^F(ADD|SUB|MUL|INV|SQRT)$/ { share += $3 }
     END { printf "  FADD, FSUB, FMUL, FINV and FSQRT together: %.1f%%\n", share }' mix.txt

# The same integer and memory loops written for riscv64, run by qemu-user's
# JIT, against the default engine: callgrind's host instructions per round of
# the loop (a big run minus a small one), and the wall time of a long run,
# median of 5, with their ratio from the same script run.
json="$json]"
echo
if command -v qemu-riscv64 > /dev/null && command -v riscv64-linux-gnu-gcc > /dev/null; then
    qemu=$(command -v qemu-riscv64)
    echo "the same loops on qemu-user's riscv64 JIT: host instructions per round, wall seconds (median of 5):"
    printf '  %-12s %9s %9s %9s %9s %s\n' program qemu "$default" qemu "$default" "time qemu/$default"
    json="$json, \"qemu_riscv64\": ["
    separator=""
    for program in integer_mix memory_mix; do
        case $program in
            integer_mix) small=100000 big=1100000 long=20000000 rounds_per_count=1 ;;
            memory_mix) small=10 big=110 long=10000 rounds_per_count=4096 ;;
        esac
        riscv64-linux-gnu-gcc -nostdlib -static -o "$program.riscv64" "$here/${program}_riscv64.S"
        count_file small.in "$small"
        count_file big.in "$big"
        count_file long.in "$long"
        rounds=$(((big - small) * rounds_per_count))
        qemu_small=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$qemu" "$program.riscv64" small.in 2>&1 |
            awk '/Collected/ { print $4 }')
        qemu_big=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$qemu" "$program.riscv64" big.in 2>&1 |
            awk '/Collected/ { print $4 }')
        ours_small=$(host_instructions "$default" "$build/bench/$program.bin" small.in)
        ours_big=$(host_instructions "$default" "$build/bench/$program.bin" big.in)
        qemu_round=$(echo "$qemu_big $qemu_small $rounds" | awk '{ printf "%.1f", ($1 - $2) / $3 }')
        ours_round=$(echo "$ours_big $ours_small $rounds" | awk '{ printf "%.1f", ($1 - $2) / $3 }')
        qemu_seconds=$("$build/helpers/process_timer" 5 "$qemu" "$work/$program.riscv64" long.in)
        our_seconds=$(seconds "$default" "$build/bench/$program.bin" long.in)
        printf '  %-12s %9s %9s %9.3f %9.3f %s\n' "$program" "$qemu_round" "$ours_round" "$qemu_seconds" \
            "$our_seconds" "$(ratio "$qemu_seconds" "$our_seconds")"
        json="$json$separator{\"name\": \"$program\", \"qemu_host_per_round\": $qemu_round,"
        json="$json \"host_per_round\": $ours_round, \"qemu_seconds\": $qemu_seconds, \"seconds\": $our_seconds}"
        separator=", "
    done
    json="$json]"
else
    echo "qemu-user's riscv64 JIT left out: it needs Debian's qemu-user and gcc-riscv64-linux-gnu"
fi

# What the debugger's stops cost a run that never reaches them: a
# breakpoint and a watched word at the top of memory, and a limit beyond the
# run's end, on the integer mix and each engine but the table loop; and what
# a profile costs it (written to /dev/null).
image=$build/bench/integer_mix.bin
count_file small.in 100000
count_file big.in 1100000
json="$json, \"debugging\": ["
separator=""
for engine in ${engines% reference}; do
    echo
    echo "integer_mix on the $engine engine with the debugger's stops and a profile, host instructions per simulated instruction:"
    plain=$(per_instruction "$engine" "$image" small.in "$image" big.in)
    printf '  %-34s %6s\n' "no option" "$plain"
    json="$json$separator{\"engine\": \"$engine\", \"option\": \"\", \"host_per_instruction\": $plain}"
    separator=", "
    for option in --break=1048575 --watch=1048575 --max-instructions=1000000000000 --profile=/dev/null; do
        host=$(per_instruction "$engine" "$image" small.in "$image" big.in "$option")
        printf '  %-34s %6s  %s\n' "$option" "$host" "$(echo "$host $plain" | awk '{ printf "%+.1f %%", ($1 / $2 - 1) * 100 }')"
        json="$json, {\"engine\": \"$engine\", \"option\": \"$option\", \"host_per_instruction\": $host}"
    done
done

# What the debug console costs a run that reaches no stop: simulate -d told
# to continue, the calls tracked for its frames, on each engine.
debug_host() {
    engine=$1 input=$2
    printf 'continue\n' | valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin/simulate" \
        --engine="$engine" -d "$image" "$input" /dev/null 2>&1 >/dev/null | awk '/Collected/ { print $4 }'
}
echo
echo "integer_mix with the debug console (continue, no stop reached), host instructions per simulated instruction:"
small_total=$(total "$default" "$image" small.in)
big_total=$(total "$default" "$image" big.in)
for engine in $engines; do
    plain=$(per_instruction "$engine" "$image" small.in "$image" big.in)
    debug=$(echo "$(debug_host "$engine" big.in) $(debug_host "$engine" small.in) $big_total $small_total" |
        awk '{ printf "%.2f", ($1 - $2) / ($3 - $4) }')
    printf '  %-10s %6s plain %6s with -d  %s\n' "$engine" "$plain" "$debug" \
        "$(echo "$debug $plain" | awk '{ printf "%+.1f %%", ($1 / $2 - 1) * 100 }')"
    json="$json, {\"engine\": \"$engine\", \"option\": \"-d\", \"host_per_instruction\": $debug, \"plain\": $plain}"
done

# Where the SIN/COS mix's host instructions go, per simulated instruction,
# by function (its own instructions and those inlined into it, not those of
# what it calls); the static binary's functions are named from its symbol
# table.
echo
echo "sincos_mix on the $default engine, host instructions per simulated instruction by function:"
count_file profile.in 100000
profile_total=$(total "$default" "$build/bench/sincos_mix.bin" profile.in)
valgrind --tool=callgrind --callgrind-out-file=profile.out "$bin/simulate" \
    "$build/bench/sincos_mix.bin" profile.in /dev/null > /dev/null 2>&1
nm -C "$bin/simulate" | awk '$2 ~ /^[tTwW]$/ { address = $1; $1 = ""; $2 = ""; sub(/^ +/, ""); print address, $0 }' \
    > symbols.txt
callgrind_annotate profile.out 2>/dev/null | awk -v total="$profile_total" '
    FILENAME == "symbols.txt" { address = "0x" $1; sub(/^[^ ]+ /, ""); name[address] = $0; next }
    /\?\?\?:0x/ && shown < 8 {
        gsub(/,/, "", $1); match($0, /0x[0-9a-f]+/); address = substr($0, RSTART, RLENGTH)
        printf "  %8.1f  %s\n", $1 / total, (address in name) ? name[address] : address; shown++
    }' symbols.txt -

# Start-up: a one-instruction image, against a process that does nothing.
printf '\377\377\000\340' > one.bin
: > empty.in
startup=$("$build/helpers/process_timer" 201 "$bin/simulate" one.bin empty.in out.bin)
true_start=$("$build/helpers/process_timer" 201 /bin/true)
startup_ratio=$(echo "$startup $true_start" | awk '{ printf "%.2f", $1 / $2 }')
echo
echo "simulate start-up: $(echo "$startup" | awk '{ printf "%.0f", $1 * 1e6 }') us," \
     "/bin/true: $(echo "$true_start" | awk '{ printf "%.0f", $1 * 1e6 }') us, ratio $startup_ratio"
json="$json], \"startup_seconds\": $startup, \"true_seconds\": $true_start, \"startup_ratio\": $startup_ratio"

# The symbol map of a big program: an image with a map of 1,000,000
# labels, started with a breakpoint on the last one (the whole map read and
# looked up), against the same start without a map.
awk 'BEGIN { print "map 2"; for (i = 0; i < 1000000; i++) printf "symbol label_%d %d code\n", i, i % 1048576 }' \
    > one.bin.map
cp one.bin plain.bin
with_map=$("$build/helpers/process_timer" 5 "$bin/simulate" -b label_999999 one.bin empty.in out.bin)
without_map=$("$build/helpers/process_timer" 5 "$bin/simulate" -b 0 plain.bin empty.in out.bin)
echo
echo "simulate -b on the last of 1,000,000 labels: $(echo "$with_map" | awk '{ printf "%.3f", $1 }') s" \
     "(without a map: $(echo "$without_map" | awk '{ printf "%.3f", $1 }') s)"
json="$json, \"million_label_start_seconds\": $with_map"

if [ -x "$here/fpucheck_rate.sh" ] && [ -f "$bin/fpucheck" ]; then
    echo
    "$here/fpucheck_rate.sh" 5 300 "$bin" | tee fpucheck.txt
    ratio=$(awk '/^ratio fpucheck/ { print $NF }' fpucheck.txt)
    batch_ratio=$(awk '/^ratio K = 4096/ { print $NF }' fpucheck.txt)
    [ -n "$ratio" ] && json="$json, \"fpucheck_ratio\": $ratio"
    [ -n "$batch_ratio" ] && json="$json, \"fpucheck_batch_ratio\": $batch_ratio"
fi
if [ -x "$here/tracecmp_rate.sh" ] && [ -f "$bin/tracecmp" ]; then
    echo
    "$here/tracecmp_rate.sh" "$bin" "$build/bench" | tee tracecmp.txt
    ratio=$(awk '/^ratio tracecmp/ { print $NF }' tracecmp.txt)
    [ -n "$ratio" ] && json="$json, \"tracecmp_cmp_ratio\": $ratio"
fi
echo "$json}" > "$build/bench.json"
echo
echo "written to $build/bench.json"
