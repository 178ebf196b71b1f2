# memory_mix.s written for riscv64, instruction for instruction, for
# qemu-user's JIT in run_benchmarks.sh: LOAD and STORE over 8,192 words. The
# index counts bytes instead of words, so that no instruction is added for
# the addressing. Usage: memory_mix_riscv64 COUNT_FILE, whose first 4 bytes,
# least significant first, are the sweep count. Registers: s1 r1, s2 r2,
# s3 r3, t0 r4, t1 r5, t2 r6, t3 r7, s4 r20, s5 r21; s6 holds ADDI's 4096
# words, which an immediate of riscv64 cannot.
        .globl _start
#include "read_count_riscv64.inc"

        li s4, 8191 * 4         # index mask
        la s5, buffer
        li s6, 4096 * 4
sweep:  li s2, 0                # index
        li s3, 8192 * 4
word:   add t0, s5, s2
        lw t1, 0(t0)
        addiw t1, t1, 1
        sw t1, 0(t0)
        add t2, s2, s6          # the word that shares its line
        and t2, t2, s4
        add t2, s5, t2
        lw t3, 0(t2)
        addw t3, t3, t1
        sw t3, 4(t0)
        addi s2, s2, 2 * 4
        blt s2, s3, word
        addiw s1, s1, -1
        bnez s1, sweep
        li a0, 0                # exit(0)
        li a7, 93
        ecall

        .bss
        .balign 4
buffer: .space 8193 * 4
