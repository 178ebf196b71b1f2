; The Mandelbrot set in text, drawn with the floating-point unit: for each
; of 64 x 24 points c, z = z * z + c is iterated until |z|^2 exceeds 4 or 30
; iterations have passed, and the count picks the character.
;
; A breakpoint (an undefined function code) after the picture stops the run
; once in step mode, where the console shows the listing of the code.

        LOAD r10, four(r0)          ; 4.0, the escape radius squared
        LOAD r11, dx(r0)            ; step along the real axis
        LOAD r12, dy(r0)            ; step along the imaginary axis
        LOAD r1, top(r0)            ; ci: the imaginary part of c
        ADDI r9, r0, 30             ; iteration limit
        ADDI r16, r0, 64            ; columns
        ADDI r17, r0, 24            ; rows
        ADDI r18, r0, palette
        ADDI r19, r0, 10            ; '\n'
        ADDI r15, r0, 0             ; row counter

row:    LOAD r2, left(r0)           ; cr: the real part of c
        ADDI r14, r0, 0             ; column counter
column: ADD r3, r0, r0              ; zr = 0 (the word 0 is the float zero)
        ADD r4, r0, r0              ; zi = 0
        ADDI r8, r0, 0              ; iterations
iterate:
        FMUL r5, r3, r3             ; zr^2
        FMUL r6, r4, r4             ; zi^2
        FADD r7, r5, r6
        FBL r10, r7, escaped        ; 4 < |z|^2
        FMUL r7, r3, r4
        FADD r4, r7, r7             ; zi = 2 zr zi + ci
        FADD r4, r4, r1
        FSUB r3, r5, r6             ; zr = zr^2 - zi^2 + cr
        FADD r3, r3, r2
        ADDI r8, r8, 1
        BL r8, r9, iterate
escaped:
        SRR r7, r8, 1               ; 0..15
        ADD r7, r18, r7
        LOAD r7, 0(r7)
        PUT r7, r7
        FADD r2, r2, r11
        ADDI r14, r14, 1
        BL r14, r16, column
        PUT r7, r19
        FSUB r1, r1, r12
        ADDI r15, r15, 1
        BL r15, r17, row

breakpoint:
        .word 0x10000014            ; function code 5 is undefined: a stop
halt:   BE r0, r0, halt

four:   .float 4.0
dx:     .float 0.046875
dy:     .float 0.1
top:    .float 1.2
left:   .float -2.0

; One character per two iterations; 15 means the point never escaped.
palette:
        .word 32                    ; ' '
        .word 46                    ; '.'
        .word 46                    ; '.'
        .word 58                    ; ':'
        .word 58                    ; ':'
        .word 45                    ; '-'
        .word 61                    ; '='
        .word 61                    ; '='
        .word 43                    ; '+'
        .word 43                    ; '+'
        .word 42                    ; '*'
        .word 42                    ; '*'
        .word 35                    ; '#'
        .word 37                    ; '%'
        .word 37                    ; '%'
        .word 64                    ; '@'
