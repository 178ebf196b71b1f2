; Letter histogram. Reads one line of text from read_file, echoes it, then
; writes one line per letter that occurs: the letter, its count and a bar.
;
; Registers: r0 stays 0; r10..r15 hold constants; r2 is the byte read;
; r20..r23 belong to the number printer. print3 is called through lr (r63),
; as docs/abi.md calls; its digit routine links through r9 (t0), its own.

        ADDI r10, r0, 10            ; '\n' ends the line
        ADDI r11, r0, 65            ; 'A'
        ADDI r12, r0, 91            ; 'Z' + 1
        ADDI r13, r0, 97            ; 'a'
        ADDI r14, r0, 123           ; 'z' + 1
        ADDI r15, r0, counts        ; the 26 counters

read:   GET r2
        BE r2, r10, report
        PUT r3, r2                  ; echo
        BL r2, r11, read            ; below 'A': not a letter
        BL r2, r12, upper
        BL r2, r13, read
        BGE r2, r14, read
        SUB r2, r2, r13             ; 'a'..'z' -> 0..25
        BE r0, r0, count
upper:  SUB r2, r2, r11             ; 'A'..'Z' -> 0..25
count:  ADD r3, r15, r2
        LOAD r4, 0(r3)
        ADDI r4, r4, 1
        STORE r4, 0(r3)
        BE r0, r0, read

report: PUT r3, r10
        PUT r3, r10
        ADDI r5, r0, 0              ; letter index
        ADDI r6, r0, 26
letter: ADD r3, r15, r5
        LOAD r20, 0(r3)
        BEI r20, 0, next            ; letters that do not occur are left out
        ADD r7, r5, r13
        PUT r3, r7                  ; the letter
        ADD r8, r20, r0             ; keep the count for the bar
        JAL r63, print3
        ADDI r7, r0, 32
        PUT r3, r7
        PUT r3, r7
        ADDI r7, r0, 35             ; '#'
bar:    PUT r3, r7
        ADDI r8, r8, -1
        BNEI r8, 0, bar
        PUT r3, r10
next:   ADDI r5, r5, 1
        BL r5, r6, letter

halt:   BE r0, r0, halt             ; a branch to itself ends the run

; Writes r20 (0 to 999) in decimal, right-aligned in four columns.
; There is no divide instruction: each digit counts subtractions.
print3: ADDI r23, r0, 0             ; no digit written yet
        ADDI r7, r0, 32
        PUT r3, r7
        ADDI r21, r0, 100
        JAL r9, digit
        ADDI r21, r0, 10
        JAL r9, digit
        ADDI r23, r0, 1             ; the units digit is always written
        ADDI r21, r0, 1
        JAL r9, digit
        JR r63, 0

digit:  ADDI r22, r0, 0
sub:    BL r20, r21, show
        SUB r20, r20, r21
        ADDI r22, r22, 1
        BE r0, r0, sub
show:   BNEI r22, 0, number
        BNEI r23, 0, number
        ADDI r7, r0, 32             ; a leading zero shows as a blank
        PUT r3, r7
        JR r9, 0
number: ADDI r23, r0, 1
        ADDI r7, r22, 48            ; '0' + digit
        PUT r3, r7
        JR r9, 0

counts: .space 26
