; The picture as a plain PPM (P3) through PUT: the header, and one line
; "R G B" per pixel.

; put_string: the .asciz text at r10. Uses r1, r2, r10.
put_string:
        LOAD  r1, 0(r10)
        BEI   r1, 0, put_string_done
        PUT   r2, r1
        ADDI  r10, r10, 1
        B     put_string
put_string_done:
        RET

; put_number: r10, from 0 to 99999, in decimal without leading zeros.
; Uses r1 to r5, r10.
put_number:
        ADDI  r3, r0, powers_of_ten
        ADDI  r4, r0, 0                         ; a digit has been written
put_number_digit:
        LOAD  r1, 0(r3)
        ADDI  r2, r0, 0                         ; the digit
put_number_count:
        BL    r10, r1, put_number_counted
        SUB   r10, r10, r1
        ADDI  r2, r2, 1
        B     put_number_count
put_number_counted:
        BNEI  r4, 0, put_number_put
        BNEI  r2, 0, put_number_put
        BNEI  r1, 1, put_number_skip          ; a leading zero
put_number_put:
        ADDI  r2, r2, '0'
        PUT   r5, r2
        ADDI  r4, r0, 1
put_number_skip:
        ADDI  r3, r3, 1
        BNEI  r1, 1, put_number_digit
        RET

; write_header: "P3", the comment for the AND groups that are not drawn,
; the size and the largest value. Uses r1 to r10.
write_header:
        push  r63
        ADDI  r10, r0, ppm_magic
        CALL  put_string
        LOAD  r1, and_groups(r0)
        BEI   r1, 0, header_size
        ADDI  r10, r0, and_error
        CALL  put_string
header_size:
        ADDI  r10, r0, WIDTH
        CALL  put_number
        ADDI  r1, r0, ' '
        PUT   r2, r1
        ADDI  r10, r0, HEIGHT
        CALL  put_number
        ADDI  r10, r0, ppm_depth
        CALL  put_string
        pop   r63
        RET

; channel_value: r10, a float word, as 0 to 255: clamped to [0, 1], scaled,
; and the integer part taken from a sum with `magic`. Uses r1.
channel_value:
        BGE   r0, r10, channel_zero
        LI    r1, ONE
        FBLE  r1, r10, channel_scaled
        MOV   r10, r1
channel_scaled:
        LOAD  r1, full_scale(r0)
        FMUL  r10, r10, r1
        LOAD  r1, magic(r0)
        FADD  r10, r10, r1
        SUB   r10, r10, r1
        RET
channel_zero:
        MOV   r10, r0
        RET

; write_pixel: the colour at acc as "R G B\n". Uses r1 to r12.
write_pixel:
        push  r63
        ADDI  r11, r0, 0
write_channel:
        LOAD  r10, acc(r11)
        CALL  channel_value
        CALL  put_number
        ADDI  r12, r0, ' '
        BNEI  r11, 2, write_separator
        ADDI  r12, r0, '\n'
write_separator:
        PUT   r1, r12
        ADDI  r11, r11, 1
        BLI   r11, 3, write_channel
        pop   r63
        RET
