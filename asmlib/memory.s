; Words of memory: copying, filling, and the length of a string. The costs
; are in instructions executed, RET included, in the worst case.
.ifndef _stdlib_memory
_stdlib_memory = 1

; memcpy: copies a3 words from a2 up to a1, lowest first (so a destination
; below an overlapping source is copied right); a1 stays the destination.
; Nothing for a3 <= 0. Changes a2, a3, t0, t1. Cost: 6 per word + 3.
memcpy:
        MOV   t0, a1
        BGE   r0, a3, 2f
1:      LOAD  t1, 0(a2)
        STORE t1, 0(t0)
        ADDI  a2, a2, 1
        ADDI  t0, t0, 1
        ADDI  a3, a3, -1
        BNEI  a3, 0, 1b
2:      RET

; memset: a3 words of the value a2 from a1 up; a1 stays the address.
; Nothing for a3 <= 0. Changes a3, t0. Cost: 4 per word + 3.
memset:
        MOV   t0, a1
        BGE   r0, a3, 2f
1:      STORE a2, 0(t0)
        ADDI  t0, t0, 1
        ADDI  a3, a3, -1
        BNEI  a3, 0, 1b
2:      RET

; strlen: a1 = the number of words before the first zero word from a1 on.
; Changes t0, t1. Cost: 4 per character + 5.
strlen:
        MOV   t0, a1
1:      LOAD  t1, 0(t0)
        BEI   t1, 0, 2f
        ADDI  t0, t0, 1
        B     1b
2:      SUB   a1, t0, a1
        RET

.endif
