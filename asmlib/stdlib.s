; The standard library: every routine, each under its name and each following
; the calling convention of docs/abi.md (arguments in a1, a2, ..., the result
; in a1, a second one in a2; only a, t and lr registers changed). Include it
; where the run does not fall into it, after the program's code:
;
;         LI    sp, STACK_TOP
;         CALL  main
;         HALT
;         .include "stdlib.s"
;
; Each file may also be included alone, and any of them twice: a file that
; has been read once is skipped.

STACK_TOP = 0x100000                    ; sp before the first call: one past the top of memory

        .include "print.s"              ; print_char, print_str, print_dec, print_udec, print_hex
        .include "print_float.s"        ; print_float
        .include "read.s"               ; read_dec, read_word
        .include "arithmetic.s"         ; mul, mulh, div, rem, divu, remu
        .include "shifts.s"             ; sllv, srlv, srav
        .include "float.s"              ; ftoi, itof, fdiv, fabs, fneg
        .include "memory.s"             ; memcpy, memset, strlen
