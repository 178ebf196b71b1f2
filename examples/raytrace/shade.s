; The colour of what a ray meets: checker, sky, shade, reflect and
; trace_pixel, which follows a ray and its reflections to the colour at acc.

; checker: r19 = 1 in the odd cells of the checker of the object at r30
; at the point `point`, else 0: the parity of the integer parts of the
; coordinates relative to the object, in cells of 1 / frequency. Uses r1 to r19.
checker:
        LOAD  r11, OBJ_FREQUENCY(r30)
        LOAD  r12, checker_bias(r0)
        LOAD  r13, magic(r0)
        ADDI  r19, r0, 0
        ADDI  r14, r0, 0
checker_axis:
        LOAD  r1, point(r14)
        ADD   r2, r30, r14
        LOAD  r2, OBJ_POSITION(r2)
        FSUB  r1, r1, r2
        FMUL  r1, r1, r11
        FADD  r1, r1, r12
        FADD  r1, r1, r13
        XOR   r19, r19, r1
        ADDI  r14, r14, 1
        BLI   r14, 3, checker_axis
        ADDI  r1, r0, 1
        AND   r19, r19, r1
        RET

; sky: the background seen in the direction at ray_d, to `local`. Uses r1 to r5.
sky:
        LOAD  r4, ray_d+1(r0)
        ADDI  r5, r0, 0
sky_channel:
        LOAD  r1, sky_base(r5)
        LOAD  r2, sky_slope(r5)
        FMUL  r2, r4, r2
        FADD  r1, r1, r2
        STORE r1, local(r5)
        ADDI  r5, r5, 1
        BLI   r5, 3, sky_channel
        RET

; shade: the colour of the object at r30 at `point` with the normal `normal`,
; to `local`: its colour (darkened in the checker's odd cells), lit by the
; ambient light and, unless another object is in the way, by the light.
; Uses r1 to r39.
shade:
        push  r63
        LOAD  r31, OBJ_COLOUR(r30)
        LOAD  r32, OBJ_COLOUR+1(r30)
        LOAD  r33, OBJ_COLOUR+2(r30)
        LOAD  r1, OBJ_TEXTURE(r30)
        BNEI  r1, 1, shade_based
        CALL  checker
        BEI   r19, 0, shade_based
        LOAD  r1, OBJ_DARK(r30)
        FMUL  r31, r31, r1
        FMUL  r32, r32, r1
        FMUL  r33, r33, r1
shade_based:
        LOAD  r1, OBJ_SURFACE(r30)
        BNEI  r1, 1, shade_lit
        MOV   r34, r31                          ; unlit: its own colour
        MOV   r35, r32
        MOV   r36, r33
        B     shade_store
shade_lit:
        LOAD  r34, ambient(r0)
        dot3  r35, normal, r0, light_dir, r0
        FBLE  r0, r35, shade_scaled             ; turned away from the light
        LOAD  r36, offset(r0)
        add_scaled shadow_o, point, r0, r36, normal, r0
        ADDI  r20, r0, shadow_o
        ADDI  r21, r0, light_dir
        CALL  nearest_hit
        BGE   r22, r0, shade_scaled             ; in the shadow
        LOAD  r1, brightness(r0)
        FMUL  r1, r1, r35
        FADD  r34, r34, r1
shade_scaled:
        MOV   r1, r34
        FMUL  r34, r31, r1
        FMUL  r35, r32, r1
        FMUL  r36, r33, r1
shade_store:
        STORE r34, local(r0)
        STORE r35, local+1(r0)
        STORE r36, local+2(r0)
        pop   r63
        RET

; reflect: ray_d = d - 2 (d . n) n, n at `normal`. Uses r1 to r8.
reflect:
        dot3  r5, ray_d, r0, normal, r0
        FADD  r5, r5, r5
        ADDI  r6, r0, 0
reflect_axis:
        LOAD  r1, ray_d(r6)
        LOAD  r2, normal(r6)
        FMUL  r2, r5, r2
        FSUB  r1, r1, r2
        STORE r1, ray_d(r6)
        ADDI  r6, r6, 1
        BLI   r6, 3, reflect_axis
        RET

; add_weighted K: acc += K * local, componentwise. Uses r1 to r3.
.macro add_weighted weight
        LOAD  r1, acc(r0)
        LOAD  r2, local(r0)
        FMUL  r2, \weight, r2
        FADD  r1, r1, r2
        STORE r1, acc(r0)
        LOAD  r1, acc+1(r0)
        LOAD  r2, local+1(r0)
        FMUL  r2, \weight, r2
        FADD  r1, r1, r2
        STORE r1, acc+1(r0)
        LOAD  r1, acc+2(r0)
        LOAD  r2, local+2(r0)
        FMUL  r2, \weight, r2
        FADD  r1, r1, r2
        STORE r1, acc+2(r0)
.endm

; trace_pixel: the colour, at acc, seen along the ray from ray_o in the unit
; direction ray_d: the nearest surface's own share, then its reflection's,
; weighted by its reflectance, for up to MAX_DEPTH reflections. Moves the
; ray. Uses r1 to r45.
trace_pixel:
        push  r63
        STORE r0, acc(r0)
        STORE r0, acc+1(r0)
        STORE r0, acc+2(r0)
        LI    r40, ONE                          ; weight
        ADDI  r41, r0, 0                        ; depth
trace_next:
        ADDI  r20, r0, ray_o
        ADDI  r21, r0, ray_d
        CALL  nearest_hit
        BGE   r22, r0, trace_hit
        CALL  sky
        add_weighted r40
        B     trace_done
trace_hit:
        MOV   r42, r24                          ; the object
        add_scaled point, ray_o, r0, r23, ray_d, r0
        LOAD  r1, hit_n(r0)
        STORE r1, normal(r0)
        LOAD  r1, hit_n+1(r0)
        STORE r1, normal+1(r0)
        LOAD  r1, hit_n+2(r0)
        STORE r1, normal+2(r0)
        LOAD  r1, OBJ_ROTATED(r42)
        BEI   r1, 0, trace_normal
        MOV   r10, r42
        ADDI  r11, r0, normal
        CALL  to_world
trace_normal:
        MOV   r30, r42
        CALL  shade
        LOAD  r43, OBJ_REFLECT(r42)
        BEI   r43, 0, trace_last
        BNEI  r41, MAX_DEPTH, trace_reflect
trace_last:
        add_weighted r40
        B     trace_done
trace_reflect:
        LI    r1, ONE
        FSUB  r1, r1, r43
        FMUL  r44, r40, r1
        add_weighted r44
        FMUL  r40, r40, r43
        CALL  reflect
        LOAD  r45, offset(r0)
        add_scaled ray_o, point, r0, r45, normal, r0
        ADDI  r41, r41, 1
        B     trace_next
trace_done:
        pop   r63
        RET
