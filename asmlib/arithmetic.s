; The integer arithmetic the machine lacks: multiplication and division, by
; shifts and adds. Results are those of RISC-V's MUL, MULH, DIV, REM, DIVU and
; REMU, division by zero and overflow included. The costs are in
; instructions executed, RET included, in the worst case.
.ifndef _stdlib_arithmetic
_stdlib_arithmetic = 1

; mul: a1 = the low word of a1 × a2 (the same for signed and unsigned
; numbers). Changes a2, t0 to t3. Cost: 264.
mul:
        MOV   t0, r0                    ; the product
        ADDI  t2, r0, 1
        LI    t3, 0x80000000
        XNOR  t3, t3, r0                ; 0x7FFFFFFF
1:      BEI   a2, 0, 3f
        AND   t1, a2, t2
        BEI   t1, 0, 2f
        ADD   t0, t0, a1
2:      SLL   a1, a1, 1
        SRR   a2, a2, 1
        AND   a2, a2, t3                ; a logical shift: 32 rounds at most
        B     1b
3:      MOV   a1, t0
        RET

; mulh: a1 = the high word of the 64-bit product a1 × a2 of signed numbers.
; Changes a2, t0 to t9. Cost: 527.
mulh:
        MOV   t6, a1                    ; the operands, for the signs at the end
        MOV   t7, a2
        MOV   t0, r0                    ; the product, low word
        MOV   t1, r0                    ; and high word
        MOV   t4, r0                    ; the multiplicand's high word (a1 its low)
        ADDI  t2, r0, 1
        LI    t5, 0x80000000
        XNOR  t3, t5, r0                ; 0x7FFFFFFF
1:      BEI   a2, 0, 3f
        AND   t8, a2, t2
        BEI   t8, 0, 2f
        ADD   t0, t0, a1
        ADD   t1, t1, t4
        XOR   t8, t0, t5
        XOR   t9, a1, t5
        BGE   t8, t9, 2f                ; the low sum is not below its addend: no carry
        ADDI  t1, t1, 1
2:      SRR   t8, a1, 31                ; -1 when the low word's top bit moves up
        SLL   t4, t4, 1
        SUB   t4, t4, t8
        SLL   a1, a1, 1
        SRR   a2, a2, 1
        AND   a2, a2, t3
        B     1b
3:      BGE   t6, r0, 4f                ; the unsigned product's high word, less the
        SUB   t1, t1, t7                ; other operand for each negative one
4:      BGE   t7, r0, 5f
        SUB   t1, t1, t6
5:      MOV   a1, t1
        RET

; divu: a1 = a1 / a2 and a2 = a1 % a2, unsigned. By zero: a1 = 0xFFFFFFFF
; and a2 = the dividend. Changes t0 to t3, t5. Cost: 392.
divu:
        BNE   a2, r0, 1f
        MOV   a2, a1
        ADDI  a1, r0, -1
        RET
1:      MOV   t0, r0                    ; the remainder; a1 turns into the quotient
        ADDI  t1, r0, 32
        LI    t5, 0x80000000
        XOR   t3, a2, t5                ; the divisor, ordered unsigned
2:      BL    t0, r0, 4f                ; a remainder of 2^31 or more, doubled, exceeds the divisor
        SLL   t0, t0, 1
        BGE   a1, r0, 3f
        ADDI  t0, t0, 1                 ; the dividend's next bit
3:      SLL   a1, a1, 1
        XOR   t2, t0, t5
        BL    t2, t3, 6f
        SUB   t0, t0, a2
        ADDI  a1, a1, 1
        B     6f
4:      SLL   t0, t0, 1
        BGE   a1, r0, 5f
        ADDI  t0, t0, 1
5:      SLL   a1, a1, 1
        SUB   t0, t0, a2
        ADDI  a1, a1, 1
6:      ADDI  t1, t1, -1
        BNEI  t1, 0, 2b
        MOV   a2, t0
        RET

; remu: a1 = a1 % a2, unsigned (a2 = the quotient); by zero the dividend.
; Cost: 404.
remu:
        ENTER
        CALL  divu
        MOV   t0, a1
        MOV   a1, a2
        MOV   a2, t0
        LEAVE
        RET

; div: a1 = a1 / a2 truncated toward zero and a2 = a1 % a2 with the
; dividend's sign, signed. By zero: a1 = -1 and a2 = the dividend; the most
; negative number by -1 gives itself and 0. Cost: 413.
div:
        BNE   a2, r0, 1f
        MOV   a2, a1
        ADDI  a1, r0, -1
        RET
1:      ENTER
        PUSH  s0, s1
        MOV   s0, a1                    ; the remainder's sign
        XOR   s1, a1, a2                ; the quotient's
        BGE   a1, r0, 2f
        SUB   a1, r0, a1
2:      BGE   a2, r0, 3f
        SUB   a2, r0, a2
3:      CALL  divu
        BGE   s1, r0, 4f
        SUB   a1, r0, a1
4:      BGE   s0, r0, 5f
        SUB   a2, r0, a2
5:      POP   s0, s1
        LEAVE
        RET

; rem: a1 = a1 % a2, signed, with the dividend's sign (a2 = the quotient);
; by zero the dividend. Cost: 425.
rem:
        ENTER
        CALL  div
        MOV   t0, a1
        MOV   a1, a2
        MOV   a2, t0
        LEAVE
        RET

.endif
