; SIN/COS mix: sine and cosine of an angle that keeps growing, so that the
; argument reduction runs too. read_file holds the iteration count, 4 bytes,
; least significant first.
        .include "../asmlib/words.s"
        read_word r1, r2            ; r1: iterations left

        LOAD r10, x0(r0)
        LOAD r11, step(r0)
loop:   SIN r12, r10
        COS r13, r10
        FADD r14, r12, r13
        FADD r10, r10, r11
        ADDI r1, r1, -1
        BNEI r1, 0, loop
end:    BE r0, r0, end

x0:     .float 0.25
step:   .float 0.37
