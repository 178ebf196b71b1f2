; fpucheck.bin: the processor's side of fpucheck's tests.
;
; Reads operand pairs from read_file, input.bin, until its end: for each, the
; left operand a, then the right operand b, each a float word of four bytes,
; least significant byte first. Writes eight result words for each pair to
; write_file, output.bin, each four bytes, least significant byte first:
;
;   word 0  a            the left operand as read (shows the byte order)
;   word 1  FADD a, b    the sum
;   word 2  b            the right operand as read
;   word 3  FSUB a, b
;   word 4  FMUL a, b
;   word 5  FINV a
;   word 6  FSQRT a
;   word 7  FSQRT b
;
; The data ends at the first GET past it, which stops the simulator with its
; end-of-input message: fpucheck answers 'a', which ends the run with every
; word written, so that one pair and thousands are run alike, and a pair cut
; short writes nothing. Answered otherwise, the program sees GET's end value
; -1 as the first byte of a pair and ends with a jump to itself. The image
; names no step command.
;
; Registers: r1 = a, r2 = b, r3 = the word being read or written, r4 = one
; byte, r63 = the return address of read_rest and write_word. r0 is never
; written before the end and stays 0.

        .include "../asmlib/words.s"

next:   GET   r3                ; the first byte of a, or -1 at the end
        BEI   r3, -1, end
        JAL   r63, read_rest
        ADDI  r1, r3, 0
        GET   r3
        JAL   r63, read_rest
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
        BE    r0, r0, next      ; r0 = r0: always taken
end:    JAL   r0, end

; Completes the word whose least significant byte r3 holds with the next
; three bytes of read_file.
read_rest:
        read_word_rest r3, r4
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
