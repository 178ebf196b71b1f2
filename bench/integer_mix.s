; Integer mix: ADDI, ADD/SUB, shifts, logic, branches and a JAL/JR call in
; every iteration. read_file holds the iteration count, 4 bytes, least
; significant first.
        .include "../asmlib/words.s"
        read_word r1, r2            ; r1: iterations left

        ADDI r3, r0, 12345
        ADDI r4, r0, -77
loop:   ADD r5, r3, r4
        SUB r6, r5, r3
        SLL r7, r5, 3
        SRR r8, r6, 2
        AND r9, r7, r8
        OR r10, r9, r5
        XOR r11, r10, r6
        XNOR r12, r11, r7
        JAL r63, mix
        BGE r12, r0, positive
        ADDI r3, r3, 1
positive:
        ADDI r1, r1, -1
        BNEI r1, 0, loop
end:    BE r0, r0, end

mix:    ADD r3, r3, r12
        SRR r3, r3, 1
        XOR r4, r4, r3
        JR r63, 0
