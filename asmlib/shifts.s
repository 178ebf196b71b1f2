; Shifts by an amount in a register, which the machine's SLL and SRR take
; only as a constant. The amount is a2's low five bits, 0 to 31, as RISC-V
; takes it. The costs are in instructions executed, RET included, in the worst
; case.
.ifndef _stdlib_shifts
_stdlib_shifts = 1

; sllv: a1 = a1 shifted left by a2 & 31, zeros shifted in. Changes t0, t1.
; Cost: 21.
sllv:
        ADDI  t0, r0, 16
        AND   t1, a2, t0
        BEI   t1, 0, 1f
        SLL   a1, a1, 16
1:      ADDI  t0, r0, 8
        AND   t1, a2, t0
        BEI   t1, 0, 2f
        SLL   a1, a1, 8
2:      ADDI  t0, r0, 4
        AND   t1, a2, t0
        BEI   t1, 0, 3f
        SLL   a1, a1, 4
3:      ADDI  t0, r0, 2
        AND   t1, a2, t0
        BEI   t1, 0, 4f
        SLL   a1, a1, 2
4:      ADDI  t0, r0, 1
        AND   t1, a2, t0
        BEI   t1, 0, 5f
        SLL   a1, a1, 1
5:      RET

; srlv: a1 = a1 shifted right by a2 & 31, zeros shifted in (a logical shift,
; which the machine lacks). Changes a2, t0, t1. Cost: 30.
srlv:
        ADDI  t0, r0, 31
        AND   a2, a2, t0
        BEI   a2, 0, 1f
        SRR   a1, a1, 1                 ; one step, then the sign bit is 0
        LI    t0, 0x80000000
        XNOR  t0, t0, r0                ; 0x7FFFFFFF
        AND   a1, a1, t0
        ADDI  a2, a2, -1
        B     srav
1:      RET

; srav: a1 = a1 shifted right by a2 & 31, copies of the sign bit shifted in.
; Changes t0, t1. Cost: 21.
srav:
        ADDI  t0, r0, 16
        AND   t1, a2, t0
        BEI   t1, 0, 1f
        SRR   a1, a1, 16
1:      ADDI  t0, r0, 8
        AND   t1, a2, t0
        BEI   t1, 0, 2f
        SRR   a1, a1, 8
2:      ADDI  t0, r0, 4
        AND   t1, a2, t0
        BEI   t1, 0, 3f
        SRR   a1, a1, 4
3:      ADDI  t0, r0, 2
        AND   t1, a2, t0
        BEI   t1, 0, 4f
        SRR   a1, a1, 2
4:      ADDI  t0, r0, 1
        AND   t1, a2, t0
        BEI   t1, 0, 5f
        SRR   a1, a1, 1
5:      RET

.endif
