; Memory mix: LOAD and STORE over 8,192 words, twice the data-cache model's
; 4,096 lines, so that loads keep missing. read_file holds the iteration
; count, 4 bytes, least significant first; each iteration sweeps once.
        .include "../asmlib/words.s"
        read_word r1, r2            ; r1: sweeps left

        ADDI r20, r0, 8191          ; index mask
        ADDI r21, r0, buffer
sweep:  ADDI r2, r0, 0              ; index
        ADDI r3, r0, 8192
word:   ADD r4, r21, r2
        LOAD r5, 0(r4)
        ADDI r5, r5, 1
        STORE r5, 0(r4)
        ADDI r6, r2, 4096           ; the word that shares its line
        AND r6, r6, r20
        ADD r6, r21, r6
        LOAD r7, 0(r6)
        ADD r7, r7, r5
        STORE r7, 1(r4)
        ADDI r2, r2, 2
        BL r2, r3, word
        ADDI r1, r1, -1
        BNEI r1, 0, sweep
end:    BE r0, r0, end

buffer: .space 8193
