; The ray tracer's macros: the stack, and vector arithmetic on float words
; (vectors are three words in memory, named by a label and a base register).
; This file places no words of its own.

; push REG / pop REG: the stack at r62 grows down.
.macro push register
        ADDI  r62, r62, -1
        STORE \register, 0(r62)
.endm
.macro pop register
        LOAD  \register, 0(r62)
        ADDI  r62, r62, 1
.endm

; dot3 DST, A, ABASE, B, BBASE: DST = (a0 b0 + a1 b1) + a2 b2. Uses r1 to r4.
.macro dot3 dst, va, abase, vb, bbase
        LOAD  r1, \va(\abase)
        LOAD  r2, \vb(\bbase)
        FMUL  r3, r1, r2
        LOAD  r1, \va+1(\abase)
        LOAD  r2, \vb+1(\bbase)
        FMUL  r4, r1, r2
        FADD  r3, r3, r4
        LOAD  r1, \va+2(\abase)
        LOAD  r2, \vb+2(\bbase)
        FMUL  r4, r1, r2
        FADD  \dst, r3, r4
.endm

; rotate_pair A, B, C, S: A, B = A C - B S, A S + B C (registers). Uses r5 to r7.
.macro rotate_pair first, second, cosine, sine
        FMUL  r5, \first, \cosine
        FMUL  r6, \second, \sine
        FSUB  r7, r5, r6
        FMUL  r5, \first, \sine
        FMUL  r6, \second, \cosine
        FADD  \second, r5, r6
        MOV   \first, r7
.endm

; add_scaled DST, A, ABASE, K, B, BBASE: DST = A + K B, componentwise
; (DST at absolute addresses, base r0). Uses r1 to r3.
.macro add_scaled dst, va, abase, scale, vb, bbase
        LOAD  r1, \va(\abase)
        LOAD  r2, \vb(\bbase)
        FMUL  r3, \scale, r2
        FADD  r3, r1, r3
        STORE r3, \dst(r0)
        LOAD  r1, \va+1(\abase)
        LOAD  r2, \vb+1(\bbase)
        FMUL  r3, \scale, r2
        FADD  r3, r1, r3
        STORE r3, \dst+1(r0)
        LOAD  r1, \va+2(\abase)
        LOAD  r2, \vb+2(\bbase)
        FMUL  r3, \scale, r2
        FADD  r3, r1, r3
        STORE r3, \dst+2(r0)
.endm
