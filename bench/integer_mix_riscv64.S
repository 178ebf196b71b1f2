# integer_mix.s written for riscv64, instruction for instruction where the
# two sets have one (XNOR is two: RV64GC has none), for qemu-user's JIT in
# run_benchmarks.sh. Usage: integer_mix_riscv64 COUNT_FILE, whose first 4
# bytes, least significant first, are the iteration count. Registers: s1 r1,
# s3 r3, s4 r4, t0 to t6 r5 to r11, a3 r12, ra r63.
        .globl _start
#include "read_count_riscv64.inc"

        li s3, 12345
        li s4, -77
loop:   addw t0, s3, s4
        subw t1, t0, s3
        slliw t2, t0, 3
        sraiw t3, t1, 2
        and t4, t2, t3
        or t5, t4, t0
        xor t6, t5, t1
        xor a3, t6, t2
        not a3, a3
        jal ra, mix
        bge a3, zero, positive
        addiw s3, s3, 1
positive:
        addiw s1, s1, -1
        bnez s1, loop
        li a0, 0                # exit(0)
        li a7, 93
        ecall

mix:    addw s3, s3, a3
        sraiw s3, s3, 1
        xor s4, s4, s3
        ret
