; Input through GET: decimal numbers and words of four bytes. At the end of
; read_file GET gives -1 and stops the run in step mode, every time; the
; routines say what they give then. The costs are in instructions executed,
; RET included.
.ifndef _stdlib_read
_stdlib_read = 1

        .include "words.s"

; read_dec: a1 = the next signed decimal of read_file (blanks, tabs and line
; ends before it skipped, a '+' or '-' before the digits), wrapping modulo
; 2^32; a2 = the byte that ended it, or -1 at the end of read_file. Without
; a digit a1 = 0 and a2 = the byte that was no digit. Changes t0 to t4.
; Cost: 6 per blank skipped, 9 per digit, and at most 15.
read_dec:
        ADDI  t3, r0, ' '
1:      GET   t0
        BE    t0, t3, 1b
        ADDI  t1, t0, -9                ; \t \n \v \f \r are 9 to 13
        BLI   t1, 0, 2f
        BLI   t1, 5, 1b
2:      MOV   t4, r0                    ; 1: negative
        MOV   a1, r0
        ADDI  t1, t0, -'0'
        BEI   t1, '+' - '0', 3f
        BNEI  t1, '-' - '0', 4f
        ADDI  t4, r0, 1
3:      GET   t0
        ADDI  t1, t0, -'0'
4:      BLI   t1, 0, 5f                 ; no digit: the end
        BGEI  t1, 10, 5f
        SLL   t2, a1, 3
        SLL   a1, a1, 1
        ADD   a1, a1, t2                ; 10 × a1
        ADD   a1, a1, t1
        B     3b
5:      MOV   a2, t0
        BEI   t4, 0, 6f
        SUB   a1, r0, a1
6:      RET

; read_word: a1 = the next four bytes of read_file as a word, least
; significant first; when read_file ends before them, the bytes that are
; missing are 0xFF (0xFFFFFFFF when none is left). Changes t0. Cost: 11.
read_word:
        read_word a1, t0
        RET

.endif
