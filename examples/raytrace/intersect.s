; The intersections of a ray with one object, in the object's frame (the ray
; at local_o, local_d), and nearest_hit over the draw list. Each intersect_
; routine takes the object at r10 and gives r19 = t of the hit beyond
; epsilon, or 0, with the normal at local_n. They use r1 to r19.

intersect_sphere:
        dot3  r11, local_o, r0, local_d, r0     ; b
        dot3  r12, local_o, r0, local_o, r0
        LOAD  r1, OBJ_RADIUS2(r10)
        FSUB  r12, r12, r1                      ; c
        FMUL  r13, r11, r11
        FSUB  r13, r13, r12                     ; b^2 - c
        BGE   r0, r13, no_hit
        FSQRT r14, r13
        XOR   r15, r11, r61                     ; -b
        LOAD  r16, epsilon(r0)
        FSUB  r19, r15, r14
        FBL   r16, r19, sphere_hit
        FADD  r19, r15, r14                     ; the far side, from inside
        FBLE  r16, r19, no_hit
sphere_hit:
        LOAD  r17, OBJ_INVERSE_RADIUS(r10)
        ADDI  r18, r0, 0
sphere_normal:
        LOAD  r1, local_o(r18)
        LOAD  r2, local_d(r18)
        FMUL  r3, r19, r2
        FADD  r3, r1, r3
        FMUL  r3, r3, r17
        STORE r3, local_n(r18)
        ADDI  r18, r18, 1
        BLI   r18, 3, sphere_normal
        RET
no_hit:
        MOV   r19, r0
        RET

intersect_plane:
        dot3  r11, local_d, r0, OBJ_SIZE, r10   ; the normal's share of the direction
        BEI   r11, 0, no_hit
        dot3  r12, local_o, r0, OBJ_SIZE, r10
        FINV  r13, r11
        FMUL  r19, r12, r13
        XOR   r19, r19, r61
        LOAD  r16, epsilon(r0)
        FBLE  r16, r19, no_hit
        MOV   r14, r61                          ; the normal faces the ray
        BGE   r11, r0, plane_facing
        MOV   r14, r0
plane_facing:
        LOAD  r1, OBJ_SIZE(r10)
        XOR   r1, r1, r14
        STORE r1, local_n(r0)
        LOAD  r1, OBJ_SIZE+1(r10)
        XOR   r1, r1, r14
        STORE r1, local_n+1(r0)
        LOAD  r1, OBJ_SIZE+2(r10)
        XOR   r1, r1, r14
        STORE r1, local_n+2(r0)
        RET

; The slabs of the three axes: near the largest entry, far the smallest exit.
intersect_box:
        LOAD  r11, far(r0)
        XOR   r11, r11, r61                     ; near
        LOAD  r12, far(r0)                      ; far side
        ADDI  r13, r0, 0                        ; the axis of near
        ADDI  r14, r0, 0                        ; the axis
box_axis:
        LOAD  r15, local_d(r14)
        LOAD  r16, local_o(r14)
        ADD   r18, r10, r14
        LOAD  r17, OBJ_SIZE(r18)
        BNEI  r15, 0, box_slab
        LI    r2, 0x7FFFFFFF                    ; parallel: inside the slab or no hit
        AND   r1, r16, r2
        FBL   r17, r1, no_hit
        B     box_next
box_slab:
        FINV  r1, r15
        XOR   r2, r17, r61
        FSUB  r2, r2, r16
        FMUL  r2, r2, r1                        ; t1
        FSUB  r3, r17, r16
        FMUL  r3, r3, r1                        ; t2
        FBLE  r3, r2, box_ordered
        MOV   r4, r2
        MOV   r2, r3
        MOV   r3, r4
box_ordered:
        FBLE  r11, r2, box_near_kept
        MOV   r11, r2
        MOV   r13, r14
box_near_kept:
        FBLE  r3, r12, box_next
        MOV   r12, r3
box_next:
        ADDI  r14, r14, 1
        BLI   r14, 3, box_axis
        FBL   r12, r11, no_hit
        LOAD  r16, epsilon(r0)
        FBLE  r16, r11, no_hit
        STORE r0, local_n(r0)
        STORE r0, local_n+1(r0)
        STORE r0, local_n+2(r0)
        LOAD  r15, local_d(r13)                 ; the normal against the ray
        AND   r15, r15, r61
        XOR   r15, r15, r61
        LI    r1, ONE
        XOR   r15, r15, r1
        STORE r15, local_n(r13)
        MOV   r19, r11
        RET

; nearest_hit: the nearest object of the draw list that the ray from the
; vector at r20 in the direction at r21 hits. Gives r22 = its index or -1,
; r23 = t, r24 = the object's record and its normal, in its own frame, at
; hit_n. Uses r1 to r29.
nearest_hit:
        push  r63
        ADDI  r22, r0, -1
        LOAD  r23, far(r0)
        ADDI  r25, r0, draw_list
        LOAD  r26, draw_count(r0)
        ADDI  r27, r0, 0
        BE    r26, r0, nearest_done
nearest_next:
        LOAD  r28, 0(r25)
        SLL   r29, r28, 5                       ; OBJ_WORDS = 32
        ADDI  r29, r29, objects
        LOAD  r1, 0(r20)
        LOAD  r2, OBJ_POSITION(r29)
        FSUB  r1, r1, r2
        STORE r1, local_o(r0)
        LOAD  r1, 1(r20)
        LOAD  r2, OBJ_POSITION+1(r29)
        FSUB  r1, r1, r2
        STORE r1, local_o+1(r0)
        LOAD  r1, 2(r20)
        LOAD  r2, OBJ_POSITION+2(r29)
        FSUB  r1, r1, r2
        STORE r1, local_o+2(r0)
        LOAD  r1, 0(r21)
        STORE r1, local_d(r0)
        LOAD  r1, 1(r21)
        STORE r1, local_d+1(r0)
        LOAD  r1, 2(r21)
        STORE r1, local_d+2(r0)
        MOV   r10, r29
        LOAD  r1, OBJ_ROTATED(r29)
        BEI   r1, 0, nearest_in_frame
        ADDI  r11, r0, local_o
        CALL  to_local
        ADDI  r11, r0, local_d
        CALL  to_local
nearest_in_frame:
        MOV   r19, r0
        LOAD  r1, OBJ_SHAPE(r29)
        BNEI  r1, SHAPE_SPHERE, nearest_not_sphere
        CALL  intersect_sphere
        B     nearest_compare
nearest_not_sphere:
        BNEI  r1, SHAPE_PLANE, nearest_not_plane
        CALL  intersect_plane
        B     nearest_compare
nearest_not_plane:
        BNEI  r1, SHAPE_BOX, nearest_compare
        CALL  intersect_box
nearest_compare:
        BE    r19, r0, nearest_skip
        FBLE  r19, r23, nearest_skip
        MOV   r22, r28
        MOV   r23, r19
        MOV   r24, r29
        LOAD  r1, local_n(r0)
        STORE r1, hit_n(r0)
        LOAD  r1, local_n+1(r0)
        STORE r1, hit_n+1(r0)
        LOAD  r1, local_n+2(r0)
        STORE r1, hit_n+2(r0)
nearest_skip:
        ADDI  r25, r25, 1
        ADDI  r27, r27, 1
        BL    r27, r26, nearest_next
nearest_done:
        pop   r63
        RET
