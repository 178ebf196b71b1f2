; Float words (the processor's format, exponent biased by 128) to and from
; integers, and the float operations the machine has no instruction for. The
; costs are in instructions executed, RET included, in the worst case.
.ifndef _stdlib_float
_stdlib_float = 1

; ftoi: a1 = the float word a1 as an integer, truncated toward zero. Beyond
; the integers: 0x7FFFFFFF for 2^31 and more, 0x80000000 for -2^31 and less
; (RISC-V's FCVT.W.S). Every word with exponent field 0 is 0. Changes t0 to
; t5. Cost: 48.
ftoi:
        SRR   t0, a1, 23
        ADDI  t1, r0, 255
        AND   t0, t0, t1
        ADDI  t0, t0, -128              ; p: the value is 1.f × 2^p
        BLI   t0, 0, 6f                 ; below 1 in magnitude, zero included
        ADDI  t1, r0, 31
        BGE   t0, t1, 7f                ; 2^31 or more
        LI    t1, 0x7FFFFF
        AND   t2, a1, t1
        ADDI  t1, t1, 1
        OR    t2, t2, t1                ; the significand m, 24 bits: the value is m × 2^(p-23)
        ADDI  t3, t0, -23
        BLI   t3, 0, 2f
1:      BEI   t3, 0, 4f                 ; left by p - 23, at most 7
        SLL   t2, t2, 1
        ADDI  t3, t3, -1
        B     1b
2:      SUB   t3, r0, t3                ; right by 23 - p, 1 to 23; m > 0, so SRR is logical
        ADDI  t4, r0, 16
        AND   t5, t3, t4
        BEI   t5, 0, 3f
        SRR   t2, t2, 16
3:      ADDI  t4, r0, 8
        AND   t5, t3, t4
        BEI   t5, 0, 8f
        SRR   t2, t2, 8
8:      ADDI  t4, r0, 4
        AND   t5, t3, t4
        BEI   t5, 0, 9f
        SRR   t2, t2, 4
9:      ADDI  t4, r0, 2
        AND   t5, t3, t4
        BEI   t5, 0, 10f
        SRR   t2, t2, 2
10:     ADDI  t4, r0, 1
        AND   t5, t3, t4
        BEI   t5, 0, 4f
        SRR   t2, t2, 1
4:      BGE   a1, r0, 5f
        SUB   t2, r0, t2
5:      MOV   a1, t2
        RET
6:      MOV   a1, r0
        RET
7:      LI    t0, 0x80000000
        BL    a1, r0, 11f
        XNOR  t0, t0, r0                ; 0x7FFFFFFF
11:     MOV   a1, t0
        RET

; itof: a1 = the integer a1 as a float word, the fraction truncated (toward
; zero) where it has more than 24 significant bits. Changes t0 to t3. Cost: 41.
itof:
        BEI   a1, 0, 6f
        MOV   t0, r0                    ; the sign
        BGE   a1, r0, 1f
        LI    t0, 0x80000000
        SUB   a1, r0, a1                ; the magnitude; the most negative number is 2^31 unsigned
1:      ADDI  t1, r0, 128 + 31          ; the exponent field, while bit 31 holds the leading one
        LI    t2, 0xFFFF0000
        AND   t3, a1, t2
        BNE   t3, r0, 2f
        SLL   a1, a1, 16
        ADDI  t1, t1, -16
2:      SLL   t2, t2, 8                 ; 0xFF000000
        AND   t3, a1, t2
        BNE   t3, r0, 3f
        SLL   a1, a1, 8
        ADDI  t1, t1, -8
3:      SLL   t2, t2, 4                 ; 0xF0000000
        AND   t3, a1, t2
        BNE   t3, r0, 4f
        SLL   a1, a1, 4
        ADDI  t1, t1, -4
4:      SLL   t2, t2, 2                 ; 0xC0000000
        AND   t3, a1, t2
        BNE   t3, r0, 5f
        SLL   a1, a1, 2
        ADDI  t1, t1, -2
5:      BL    a1, r0, 7f
        SLL   a1, a1, 1
        ADDI  t1, t1, -1
7:      SLL   a1, a1, 1                 ; the 23 bits below the leading one, to bits 22..0
        SRR   a1, a1, 9
        LI    t2, 0x7FFFFF
        AND   a1, a1, t2
        SLL   t1, t1, 23
        OR    a1, a1, t1
        OR    a1, a1, t0
6:      RET

; fdiv: a1 = a1 / a2 as the machine divides, FINV then FMUL. Changes t0.
; Cost: 3.
fdiv:
        FINV  t0, a2
        FMUL  a1, a1, t0
        RET

; fabs: a1 = the float word a1 with the sign bit clear. Changes t0. Cost: 5.
fabs:
        LI    t0, 0x80000000
        XNOR  t0, t0, r0
        AND   a1, a1, t0
        RET

; fneg: a1 = the float word a1 with the sign bit flipped (0 gives 0x80000000,
; which FBL's order puts below 0). Changes t0. Cost: 4.
fneg:
        LI    t0, 0x80000000
        XOR   a1, a1, t0
        RET

.endif
