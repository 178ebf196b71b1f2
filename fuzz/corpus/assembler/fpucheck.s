; fpucheck.bin: the processor's side of fpucheck's adder test.
;
; Reads one operand pair from read_file, input.bin: the left operand a, then
; the right operand b, each a float word of four bytes, least significant
; byte first. Writes eight result words to write_file, output.bin, each four
; bytes, least significant byte first:
;
;   word 0  a            the left operand as read (shows the byte order)
;   word 1  FADD a, b    the sum, the one word fpucheck evaluates
;   word 2  b            the right operand as read
;   word 3  FSUB a, b
;   word 4  FMUL a, b
;   word 5  FINV a
;   word 6  FSQRT a
;   word 7  FSQRT b
;
; and ends with a jump to itself. An input.bin shorter than 8 bytes stops the
; run at the first GET past its end (the end-of-input message), before any
; word is written. The image names no step command.
;
; Registers: r1 = a, r2 = b, r3 = the word being read or written, r4 = one
; byte, r63 = the return address of read_word and write_word. r0 is never
; written before the end and stays 0.

start:  JAL   r63, read_word
        ADDI  r1, r3, 0
        JAL   r63, read_word
        ADDI  r2, r3, 0

        ADDI  r3, r1, 0         ; word 0: a
        JAL   r63, write_word
        FADD  r3, r1, r2        ; word 1: a + b
        JAL   r63, write_word
        ADDI  r3, r2, 0         ; word 2: b
        JAL   r63, write_word
        FSUB  r3, r1, r2        ; word 3: a - b
        JAL   r63, write_word
        FMUL  r3, r1, r2        ; word 4: a * b
        JAL   r63, write_word
        FINV  r3, r1            ; word 5: 1 / a
        JAL   r63, write_word
        FSQRT r3, r1            ; word 6: square root of a
        JAL   r63, write_word
        FSQRT r3, r2            ; word 7: square root of b
        JAL   r63, write_word
end:    JAL   r0, end

; r3 = the next four bytes of read_file, the first as the least significant.
read_word:
        GET   r3
        GET   r4
        SLL   r4, r4, 8
        OR    r3, r3, r4
        GET   r4
        SLL   r4, r4, 16
        OR    r3, r3, r4
        GET   r4
        SLL   r4, r4, 24
        OR    r3, r3, r4
        JR    r63, 0

; Appends r3 to write_file, least significant byte first. PUT writes the low
; byte of its source, so the arithmetic right shift needs no mask.
write_word:
        PUT   r4, r3
        SRR   r4, r3, 8
        PUT   r4, r4
        SRR   r4, r3, 16
        PUT   r4, r4
        SRR   r4, r3, 24
        PUT   r4, r4
        JR    r63, 0
