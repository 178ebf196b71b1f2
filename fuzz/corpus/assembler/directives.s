        .prefix "./disasm \"count.bin\" \\"
start:  ADDI r1, r0, 3
loop:   ADDI r1, r1, -1
        .word 0x10000014     ; an undefined function code stops the run
        BNEI r1, 0, loop
        LOAD r2, data(r0)
        STORE r2, (r3)
        JR r63, 0
        SLL r4, r2, 31
        FINV r5, r4 # comment
a: b:   .float -1.5e-3
data:   .word -2147483648
        .space 3
end:    JAL r0, end
