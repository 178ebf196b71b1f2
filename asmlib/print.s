; Output through PUT: characters, strings and integers. The costs are in
; instructions executed, RET included, in the worst case.
.ifndef _stdlib_print
_stdlib_print = 1

; print_char: writes the byte a1 to write_file; a1 = the byte written (0 to
; 255), or -1 when the write failed. Cost: 2.
print_char:
        PUT   a1, a1
        RET

; print_str: writes the zero-terminated string at a1, one character a word
; (as .asciz lays it out). Changes a1, t0, t1. Cost: 5 per character + 3.
print_str:
1:      LOAD  t0, 0(a1)
        BEI   t0, 0, 2f
        PUT   t1, t0
        ADDI  a1, a1, 1
        B     1b
2:      RET

; print_dec: writes a1 as a signed decimal, with a '-' when below 0.
; Changes a1, t0 to t6. Cost: 398 (-1999999999).
print_dec:
        BGE   a1, r0, print_udec
        ADDI  t0, r0, '-'
        PUT   t0, t0
        SUB   a1, r0, a1                ; the most negative number stays itself: 2^31 unsigned
        ; on into print_udec

; print_udec: writes a1 as an unsigned decimal, without leading zeros.
; Changes a1, t0 to t6. Cost: 402 (3999999999: the most subtractions).
print_udec:
        LI    t4, 0x80000000            ; x ^ t4 orders as signed what x orders unsigned
        XOR   a1, a1, t4
        LI    t0, _stdlib_powers_of_ten
        ADDI  t2, t0, 9                 ; the end of the table
        MOV   t3, r0                    ; not 0 once a digit other than 0 came
1:      LOAD  t1, 0(t0)                 ; the power p
        XOR   t5, t1, t4
        MOV   t6, r0                    ; the digit: how often p goes
2:      BL    a1, t5, 3f                ; x below p, unsigned
        SUB   a1, a1, t1                ; (x ^ t4) - p is (x - p) ^ t4
        ADDI  t6, t6, 1
        B     2b
3:      OR    t3, t3, t6
        BEI   t3, 0, 4f                 ; a leading zero
        ADDI  t6, t6, '0'
        PUT   t6, t6
4:      ADDI  t0, t0, 1
        BL    t0, t2, 1b
        XOR   a1, a1, t4                ; the units, below 10
        ADDI  a1, a1, '0'
        PUT   a1, a1
        RET

; print_hex: writes a1 as eight upper-case hexadecimal digits. Changes a1,
; t0 to t2. Cost: 75.
print_hex:
        ADDI  t0, r0, 8
        ADDI  t2, r0, 15
1:      SRR   t1, a1, 28
        AND   t1, t1, t2
        BLI   t1, 10, 2f
        ADDI  t1, t1, 'A' - '0' - 10
2:      ADDI  t1, t1, '0'
        PUT   t1, t1
        SLL   a1, a1, 4
        ADDI  t0, t0, -1
        BNEI  t0, 0, 1b
        RET

_stdlib_powers_of_ten:
        .word 1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10

.endif
