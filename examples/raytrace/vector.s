; Routines on vectors: normalise, and the turns between the world's frame
; and an object's.

; normalise: the vector at r9 scaled by 1 / sqrt(v . v). Uses r1 to r6.
normalise:
        dot3  r5, 0, r9, 0, r9
        FSQRT r5, r5
        FINV  r5, r5
        LOAD  r1, 0(r9)
        FMUL  r1, r1, r5
        STORE r1, 0(r9)
        LOAD  r1, 1(r9)
        FMUL  r1, r1, r5
        STORE r1, 1(r9)
        LOAD  r1, 2(r9)
        FMUL  r1, r1, r5
        STORE r1, 2(r9)
        RET

; to_local: the vector at r11 turned into the frame of the object at r10:
; the rotations about z, y and x undone, in this order. Uses r1 to r7, r12 to r16.
to_local:
        LOAD  r12, 0(r11)
        LOAD  r13, 1(r11)
        LOAD  r14, 2(r11)
        LOAD  r15, OBJ_COS_Z(r10)
        LOAD  r16, OBJ_SIN_Z(r10)
        XOR   r16, r16, r61
        rotate_pair r12, r13, r15, r16
        LOAD  r15, OBJ_COS_Y(r10)
        LOAD  r16, OBJ_SIN_Y(r10)
        XOR   r16, r16, r61
        rotate_pair r14, r12, r15, r16
        LOAD  r15, OBJ_COS_X(r10)
        LOAD  r16, OBJ_SIN_X(r10)
        XOR   r16, r16, r61
        rotate_pair r13, r14, r15, r16
        B     store_turned

; to_world: the vector at r11 turned from the frame of the object at r10 into
; the world's: rotated about x, y and z, in this order.
to_world:
        LOAD  r12, 0(r11)
        LOAD  r13, 1(r11)
        LOAD  r14, 2(r11)
        LOAD  r15, OBJ_COS_X(r10)
        LOAD  r16, OBJ_SIN_X(r10)
        rotate_pair r13, r14, r15, r16
        LOAD  r15, OBJ_COS_Y(r10)
        LOAD  r16, OBJ_SIN_Y(r10)
        rotate_pair r14, r12, r15, r16
        LOAD  r15, OBJ_COS_Z(r10)
        LOAD  r16, OBJ_SIN_Z(r10)
        rotate_pair r12, r13, r15, r16
store_turned:
        STORE r12, 0(r11)
        STORE r13, 1(r11)
        STORE r14, 2(r11)
        RET
