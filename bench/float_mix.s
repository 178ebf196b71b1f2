; Floating-point mix: FADD, FSUB, FMUL, FINV and FSQRT in a dependent chain.
; read_file holds the iteration count, 4 bytes, least significant first.
        .include "../asmlib/words.s"
        read_word r1, r2            ; r1: iterations left

        LOAD r10, x0(r0)
        LOAD r11, step(r0)
        LOAD r12, one(r0)
loop:   FADD r10, r10, r11
        FMUL r13, r10, r10
        FSUB r13, r13, r12
        FSQRT r14, r13
        FADD r14, r14, r12
        FINV r15, r14
        FMUL r15, r15, r10
        FADD r10, r10, r15
        FINV r10, r10
        FADD r10, r10, r12          ; back near 1 to 2, so the chain stays in range
        ADDI r1, r1, -1
        BNEI r1, 0, loop
end:    BE r0, r0, end

x0:     .float 1.5
step:   .float 0.001
one:    .float 1.0
