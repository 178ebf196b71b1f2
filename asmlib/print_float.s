; print_float: a float word in decimal, the same text as the assembler's
; .float reads back into the word and the disassembler and the debugger
; write for it (isa/float_decimal.h): the fewest significant digits whose
; decimal lies among the values that truncate to the word, found by
; rounding the middle of those values, m + 1/2 units of the word's last bit,
; to 1, 2, ... digits, and written as C's "%.Ng" writes it ("0.1", "1e+02",
; "3.4028235e+38").
;
; The arithmetic is exact, on unsigned numbers of six words (192 bits) in
; memory, least significant word first: the middle N / D and the half-width
; H / D of the values that truncate to the word, scaled by a power of ten so
; that 1 <= N / D < 10. Each digit is how often D goes into N; the remainder
; then decides between rounding down and up (half to even, as C does), and
; the rounded text is the answer when it lies within H of the middle.
.ifndef _stdlib_print_float
_stdlib_print_float = 1

        .include "print.s"

; print_float: writes the float word a1 in decimal. Zero, and the words with
; exponent field 0 (which the unit reads as zero and no decimal gives), are
; "0". Cost: at most 22,000 (the smallest magnitudes, which take 39 powers of
; ten: 21,831 for 0x00FFFFFE), 1,167 for 1.0.
print_float:
        ENTER
        PUSH  s0, s1, s2, s3, s4
        SRR   t0, a1, 23
        ADDI  t1, r0, 255
        AND   s2, t0, t1                ; the exponent field
        BNEI  s2, 0, 1f
        ADDI  a1, r0, '0'
        PUT   a1, a1
        B     20f
1:      MOV   s3, a1
        BGE   s3, r0, 2f
        ADDI  t0, r0, '-'
        PUT   t0, t0
        LI    t0, 0x80000000
        XOR   s3, s3, t0
2:      LI    t0, 0x7FFFFFFF            ; the largest word: only its exact value gives it
        BNE   s3, t0, 3f
        LI    a1, _pf_largest
        CALL  print_str
        B     20f
3:      LI    t0, 0x7FFFFF
        AND   t1, s3, t0
        ADDI  t0, t0, 1
        OR    t1, t1, t0                ; m, 24 bits
        SLL   t1, t1, 1
        ADDI  s3, t1, 1                 ; M = 2m + 1: the middle is M × 2^E
        ADDI  s2, s2, -152              ; E
        BLI   s2, 0, 4f
        LI    a1, _pf_n                 ; N = M × 2^E, D = 1, H = 2^E
        MOV   a2, s3
        MOV   a3, s2
        CALL  _pf_place
        LI    a1, _pf_d
        ADDI  a2, r0, 1
        MOV   a3, r0
        CALL  _pf_place
        LI    a1, _pf_h
        ADDI  a2, r0, 1
        MOV   a3, s2
        CALL  _pf_place
        B     5f
4:      LI    a1, _pf_n                 ; N = M, D = 2^-E, H = 1
        MOV   a2, s3
        MOV   a3, r0
        CALL  _pf_place
        LI    a1, _pf_d
        ADDI  a2, r0, 1
        SUB   a3, r0, s2
        CALL  _pf_place
        LI    a1, _pf_h
        ADDI  a2, r0, 1
        MOV   a3, r0
        CALL  _pf_place
5:      ADDI  t0, s2, 24                ; 2^(E+24) <= middle < 2^(E+25)
        SLL   t1, t0, 10                ; X = (E + 24) × 1233 / 4096, rounded down:
        SLL   t2, t0, 7                 ; the decimal exponent, or one below it
        ADD   t1, t1, t2
        SLL   t2, t0, 6
        ADD   t1, t1, t2
        SLL   t2, t0, 4
        ADD   t1, t1, t2
        ADD   t1, t1, t0
        SRR   s0, t1, 12
        MOV   s4, s0                    ; scaled by 10^X: D × 10^X, or N and H × 10^-X
        BLI   s4, 0, 7f
6:      BEI   s4, 0, 8f
        LI    a1, _pf_d
        CALL  _pf_times_ten
        ADDI  s4, s4, -1
        B     6b
7:      LI    a1, _pf_n
        CALL  _pf_times_ten
        LI    a1, _pf_h
        CALL  _pf_times_ten
        ADDI  s4, s4, 1
        BNEI  s4, 0, 7b
8:      LI    a1, _pf_t                 ; while N >= 10 D: one more power of ten
        LI    a2, _pf_d
        CALL  _pf_copy
        LI    a1, _pf_t
        CALL  _pf_times_ten
        LI    a1, _pf_n
        LI    a2, _pf_t
        CALL  _pf_compare
        BLI   a1, 0, 9f
        LI    a1, _pf_d
        CALL  _pf_times_ten
        ADDI  s0, s0, 1
        B     8b
9:      LI    a1, _pf_n                 ; while N < D: one less
        LI    a2, _pf_d
        CALL  _pf_compare
        BGEI  a1, 0, 10f
        LI    a1, _pf_n
        CALL  _pf_times_ten
        LI    a1, _pf_h
        CALL  _pf_times_ten
        ADDI  s0, s0, -1
        B     9b
10:     MOV   s1, r0                    ; the digit's place, from 0
11:     MOV   s4, r0                    ; the digit
12:     LI    a1, _pf_n
        LI    a2, _pf_d
        CALL  _pf_compare
        BLI   a1, 0, 13f
        LI    a1, _pf_n
        LI    a2, _pf_d
        CALL  _pf_subtract
        ADDI  s4, s4, 1
        B     12b
13:     LI    t0, _pf_digits
        ADD   t0, t0, s1
        STORE s4, 0(t0)
        LI    a1, _pf_t                 ; the remainder N against half the last place, D / 2
        LI    a2, _pf_n
        CALL  _pf_copy
        LI    a1, _pf_t
        LI    a2, _pf_t
        CALL  _pf_add
        LI    a1, _pf_t
        LI    a2, _pf_d
        CALL  _pf_compare
        BLI   a1, 0, 15f                ; below: rounded down
        BNEI  a1, 0, 14f                ; above: up
        ADDI  t0, r0, 1                 ; exactly half: to the even digit
        AND   t0, s4, t0
        BEI   t0, 0, 15f
14:     LI    a1, _pf_t                 ; rounded up: the text is D - N above the middle
        LI    a2, _pf_d
        CALL  _pf_copy
        LI    a1, _pf_t
        LI    a2, _pf_n
        CALL  _pf_subtract
        LI    a1, _pf_t
        LI    a2, _pf_h
        CALL  _pf_compare
        BGEI  a1, 0, 16f                ; not below H: beyond the word's values
        MOV   a1, s1
        CALL  _pf_round_up
        ADD   s0, s0, a1
        B     17f
15:     LI    a1, _pf_n                 ; rounded down: the text is N below the middle
        LI    a2, _pf_h
        CALL  _pf_compare
        BLI   a1, 1, 17f                ; at most H: the lowest value is the word's own
16:     LI    a1, _pf_n                 ; one digit more
        CALL  _pf_times_ten
        LI    a1, _pf_h
        CALL  _pf_times_ten
        ADDI  s1, s1, 1
        B     11b
17:     ADDI  a1, s1, 1
        MOV   a2, s0
        CALL  _pf_write
20:     POP   s0, s1, s2, s3, s4
        LEAVE
        RET

; _pf_place: the number at a1 = a2 × 2^a3 (a3 from 0 to 159).
_pf_place:
        STORE r0, 0(a1)
        STORE r0, 1(a1)
        STORE r0, 2(a1)
        STORE r0, 3(a1)
        STORE r0, 4(a1)
        STORE r0, 5(a1)
        SRR   t0, a3, 5
        ADD   a1, a1, t0                ; the word of the lowest bit
        ADDI  t0, r0, 31
        AND   a3, a3, t0
        MOV   t1, r0                    ; the bits shifted out of a2
1:      BEI   a3, 0, 3f
        SLL   t1, t1, 1
        BGE   a2, r0, 2f
        ADDI  t1, t1, 1
2:      SLL   a2, a2, 1
        ADDI  a3, a3, -1
        B     1b
3:      STORE a2, 0(a1)
        STORE t1, 1(a1)
        RET

; _pf_copy: the number at a1 = the number at a2.
_pf_copy:
        ADDI  t1, r0, 6
1:      LOAD  t0, 0(a2)
        STORE t0, 0(a1)
        ADDI  a1, a1, 1
        ADDI  a2, a2, 1
        ADDI  t1, t1, -1
        BNEI  t1, 0, 1b
        RET

; _pf_add: the number at a1 += the number at a2 (the same one doubles).
_pf_add:
        MOV   t0, r0                    ; the carry
        ADDI  t1, r0, 6
        LI    t5, 0x80000000
1:      LOAD  t2, 0(a1)
        LOAD  t3, 0(a2)
        ADD   t3, t2, t3
        MOV   t8, r0
        XOR   t6, t3, t5
        XOR   t7, t2, t5
        BGE   t6, t7, 2f
        ADDI  t8, r0, 1
2:      ADD   t4, t3, t0
        XOR   t6, t4, t5
        XOR   t7, t3, t5
        BGE   t6, t7, 3f
        ADDI  t8, r0, 1
3:      MOV   t0, t8
        STORE t4, 0(a1)
        ADDI  a1, a1, 1
        ADDI  a2, a2, 1
        ADDI  t1, t1, -1
        BNEI  t1, 0, 1b
        RET

; _pf_subtract: the number at a1 -= the number at a2, which is not above it.
_pf_subtract:
        MOV   t0, r0                    ; the borrow
        ADDI  t1, r0, 6
        LI    t5, 0x80000000
1:      LOAD  t2, 0(a1)
        LOAD  t3, 0(a2)
        SUB   t4, t2, t3
        MOV   t8, r0
        XOR   t6, t2, t5
        XOR   t7, t3, t5
        BGE   t6, t7, 2f
        ADDI  t8, r0, 1
2:      BNE   t4, r0, 3f                ; less the borrow: it borrows again only from 0
        BEI   t0, 0, 3f
        ADDI  t8, r0, 1
3:      SUB   t4, t4, t0
        MOV   t0, t8
        STORE t4, 0(a1)
        ADDI  a1, a1, 1
        ADDI  a2, a2, 1
        ADDI  t1, t1, -1
        BNEI  t1, 0, 1b
        RET

; _pf_compare: a1 = -1, 0 or 1 as the number at a1 is below, equal to or
; above the number at a2.
_pf_compare:
        ADDI  a1, a1, 5
        ADDI  a2, a2, 5
        ADDI  t1, r0, 6
        LI    t5, 0x80000000
1:      LOAD  t2, 0(a1)
        LOAD  t3, 0(a2)
        XOR   t2, t2, t5
        XOR   t3, t3, t5
        BL    t2, t3, 2f
        BL    t3, t2, 3f
        ADDI  a1, a1, -1
        ADDI  a2, a2, -1
        ADDI  t1, t1, -1
        BNEI  t1, 0, 1b
        MOV   a1, r0
        RET
2:      ADDI  a1, r0, -1
        RET
3:      ADDI  a1, r0, 1
        RET

; _pf_times_ten: the number at a1 × 10, as 8 x + 2 x word by word.
_pf_times_ten:
        MOV   t0, r0                    ; the carry into the word
        ADDI  t1, r0, 6
        LI    t5, 0x80000000
1:      LOAD  t2, 0(a1)                 ; v
        SLL   t3, t2, 3
        SLL   t4, t2, 1
        SRR   t6, t2, 29
        ADDI  t7, r0, 7
        AND   t6, t6, t7                ; v >> 29: what 8 v carries out
        SRR   t7, t2, 31
        SUB   t6, t6, t7                ; and what 2 v does
        ADD   t2, t3, t4
        XOR   t7, t2, t5
        XOR   t8, t3, t5
        BGE   t7, t8, 2f
        ADDI  t6, t6, 1
2:      ADD   t3, t2, t0
        XOR   t7, t3, t5
        XOR   t8, t2, t5
        BGE   t7, t8, 3f
        ADDI  t6, t6, 1
3:      STORE t3, 0(a1)
        MOV   t0, t6
        ADDI  a1, a1, 1
        ADDI  t1, t1, -1
        BNEI  t1, 0, 1b
        RET

; _pf_round_up: adds 1 to the digit a1 of _pf_digits, carrying to the left;
; a1 = 1 when the carry runs out of the first digit (the digits are then 1
; and zeros, one place higher), else 0.
_pf_round_up:
        LI    t0, _pf_digits
        ADD   t0, t0, a1
1:      LOAD  t1, 0(t0)
        ADDI  t1, t1, 1
        STORE t1, 0(t0)
        BNEI  t1, 10, 2f
        STORE r0, 0(t0)
        BEI   a1, 0, 3f
        ADDI  t0, t0, -1
        ADDI  a1, a1, -1
        B     1b
2:      MOV   a1, r0
        RET
3:      ADDI  t1, r0, 1
        STORE t1, 0(t0)
        ADDI  a1, r0, 1
        RET

; _pf_write: the a1 digits of _pf_digits, the first of them worth 10^a2, as
; "%.<a1>g" writes them: without the zeros that end them, in the e style
; when a2 is below -4 or not below a1.
_pf_write:
        LI    t0, _pf_digits
        MOV   t1, a1                    ; the digits kept
1:      ADDI  t2, t1, -1
        BEI   t2, 0, 2f
        ADD   t3, t0, t2
        LOAD  t3, 0(t3)
        BNEI  t3, 0, 2f
        MOV   t1, t2
        B     1b
2:      BLI   a2, -4, 9f
        BGE   a2, a1, 9f
        BLI   a2, 0, 7f
        MOV   t2, r0                    ; 10^a2 and up: the integer digits, zeros past the kept ones
3:      BL    a2, t2, 5f
        MOV   t3, r0
        BGE   t2, t1, 4f
        ADD   t3, t0, t2
        LOAD  t3, 0(t3)
4:      ADDI  t3, t3, '0'
        PUT   t3, t3
        ADDI  t2, t2, 1
        B     3b
5:      BGE   t2, t1, 12f
        ADDI  t3, r0, '.'
        PUT   t3, t3
6:      ADD   t3, t0, t2                ; the digits from t2 to the last kept
        LOAD  t3, 0(t3)
        ADDI  t3, t3, '0'
        PUT   t3, t3
        ADDI  t2, t2, 1
        BL    t2, t1, 6b
12:     RET
7:      ADDI  t3, r0, '0'               ; below 1: "0.", -a2 - 1 zeros, the digits
        PUT   t4, t3
        ADDI  t4, r0, '.'
        PUT   t4, t4
        ADDI  t2, a2, 1
8:      BEI   t2, 0, 13f
        PUT   t4, t3
        ADDI  t2, t2, 1
        B     8b
13:     MOV   t2, r0
        B     6b
9:      LOAD  t3, 0(t0)                 ; d.ddde+XX
        ADDI  t3, t3, '0'
        PUT   t3, t3
        ADDI  t2, r0, 1
        BGE   t2, t1, 11f
        ADDI  t3, r0, '.'
        PUT   t3, t3
10:     ADD   t3, t0, t2
        LOAD  t3, 0(t3)
        ADDI  t3, t3, '0'
        PUT   t3, t3
        ADDI  t2, t2, 1
        BL    t2, t1, 10b
11:     ADDI  t3, r0, 'e'
        PUT   t3, t3
        ADDI  t3, r0, '+'
        BGE   a2, r0, 14f
        ADDI  t3, r0, '-'
        SUB   a2, r0, a2
14:     PUT   t3, t3
        MOV   t2, r0                    ; two digits: the exponent is below 40
15:     BLI   a2, 10, 16f
        ADDI  a2, a2, -10
        ADDI  t2, t2, 1
        B     15b
16:     ADDI  t2, t2, '0'
        PUT   t2, t2
        ADDI  a2, a2, '0'
        PUT   a2, a2
        RET

_pf_largest:  .asciz "340282346638528859811704183484516925440"
_pf_digits:   .space 18
_pf_n:        .space 6
_pf_d:        .space 6
_pf_h:        .space 6
_pf_t:        .space 6

.endif
