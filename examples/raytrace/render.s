; A ray tracer for the processor. Reads a scene as scenepack packs it from
; read_file and writes the picture, WIDTH x HEIGHT (defined by the including
; file), as a plain PPM to write_file: spheres, planes and boxes, optionally
; rotated, lit by one directional light with shadows, with mirror
; reflections and a checker texture. README.md gives the scene's fields.
;
; Registers: r0 stays 0; r61 holds the sign bit; r62 is the stack pointer,
; r63 the link. Each routine says which others it uses; by level, r1 to r9
; for the vector macros and leaf routines, r10 to r19 for the
; intersections, r20 to r29 for nearest_hit, r30 to r39 for shade, r40 to
; r49 for trace_pixel and r50 to r59 for the picture's loops.

        .equ MAX_OBJECTS, 64
        .equ MAX_DRAW, 256
        .equ MAX_DEPTH, 3               ; reflections followed per pixel
        .equ ONE, 0x40000000            ; the float word of 1.0
        .equ STACK_TOP, 0xFFF00
        .equ SHAPE_SPHERE, 0
        .equ SHAPE_PLANE, 1
        .equ SHAPE_BOX, 2

; An object's record in the table `objects`: the scene's fields, then what
; prepare_object computes.
        .equ OBJ_TEXTURE, 0             ; 1: checker
        .equ OBJ_SHAPE, 1
        .equ OBJ_SURFACE, 2             ; 1: unlit, its own colour
        .equ OBJ_ROTATED, 3
        .equ OBJ_SIZE, 4                ; radius; plane normal; box half sizes
        .equ OBJ_POSITION, 7
        .equ OBJ_REFLECT, 10
        .equ OBJ_FREQUENCY, 11
        .equ OBJ_DARK, 12
        .equ OBJ_COLOUR, 13
        .equ OBJ_ANGLE, 16
        .equ OBJ_COS_X, 19
        .equ OBJ_SIN_X, 20
        .equ OBJ_COS_Y, 21
        .equ OBJ_SIN_Y, 22
        .equ OBJ_COS_Z, 23
        .equ OBJ_SIN_Z, 24
        .equ OBJ_RADIUS2, 25
        .equ OBJ_INVERSE_RADIUS, 26
        .equ OBJ_WORDS, 32

        .include "../../lib/words.s"
        .include "macros.s"

main:
        LI    r61, 0x80000000
        LI    r62, STACK_TOP
        CALL  load_scene
        CALL  camera_setup
        CALL  write_header
        CALL  render
        HALT

; camera_setup: the cosines and sines of the camera's angles, the light's
; unit direction and its brightness, the length of the scene's light vector.
camera_setup:
        push  r63
        LOAD  r1, yaw(r0)
        COS   r2, r1
        SIN   r3, r1
        STORE r2, cos_yaw(r0)
        STORE r3, sin_yaw(r0)
        LOAD  r1, pitch(r0)
        COS   r2, r1
        SIN   r3, r1
        STORE r2, cos_pitch(r0)
        STORE r3, sin_pitch(r0)
        LOAD  r1, light(r0)
        STORE r1, light_dir(r0)
        LOAD  r1, light+1(r0)
        STORE r1, light_dir+1(r0)
        LOAD  r1, light+2(r0)
        STORE r1, light_dir+2(r0)
        dot3  r5, light_dir, r0, light_dir, r0
        FSQRT r5, r5
        STORE r5, brightness(r0)
        ADDI  r9, r0, light_dir
        CALL  normalise
        pop   r63
        RET

; camera_ray: ray_d = the unit direction through the screen point (r10, r11)
; at distance focal, turned by the pitch, then the yaw. Uses r1 to r12.
camera_ray:
        push  r63
        LOAD  r12, focal(r0)
        LOAD  r1, cos_pitch(r0)
        LOAD  r2, sin_pitch(r0)
        rotate_pair r11, r12, r1, r2
        LOAD  r1, cos_yaw(r0)
        LOAD  r2, sin_yaw(r0)
        rotate_pair r12, r10, r1, r2
        STORE r10, ray_d(r0)
        STORE r11, ray_d+1(r0)
        STORE r12, ray_d+2(r0)
        ADDI  r9, r0, ray_d
        CALL  normalise
        pop   r63
        RET

; render: every pixel, row by row from the top. The screen is 2 high at
; distance focal; the pixel centres are stepped from the sizes counted up in
; float words.
render:
        push  r63
        MOV   r50, r0                           ; WIDTH as a float word
        ADDI  r1, r0, WIDTH
        LI    r2, ONE
render_count_width:
        FADD  r50, r50, r2
        ADDI  r1, r1, -1
        BNEI  r1, 0, render_count_width
        MOV   r51, r0                           ; HEIGHT as a float word
        ADDI  r1, r0, HEIGHT
render_count_height:
        FADD  r51, r51, r2
        ADDI  r1, r1, -1
        BNEI  r1, 0, render_count_height
        FINV  r3, r51
        LOAD  r4, two(r0)
        FMUL  r54, r4, r3                       ; step
        LOAD  r4, half(r0)
        FMUL  r4, r54, r4                       ; half a step
        FSUB  r5, r2, r50
        FMUL  r55, r4, r5                       ; u of the first column
        FSUB  r5, r51, r2
        FMUL  r53, r4, r5                       ; v of the first row
        ADDI  r56, r0, 0                        ; row
render_row:
        MOV   r52, r55                          ; u
        ADDI  r57, r0, 0                        ; column
render_pixel:
        LOAD  r1, camera(r0)
        STORE r1, ray_o(r0)
        LOAD  r1, camera+1(r0)
        STORE r1, ray_o+1(r0)
        LOAD  r1, camera+2(r0)
        STORE r1, ray_o+2(r0)
        MOV   r10, r52
        MOV   r11, r53
        CALL  camera_ray
        CALL  trace_pixel
        CALL  write_pixel
        FADD  r52, r52, r54
        ADDI  r57, r57, 1
        ADDI  r1, r0, WIDTH
        BL    r57, r1, render_pixel
        FSUB  r53, r53, r54
        ADDI  r56, r56, 1
        ADDI  r1, r0, HEIGHT
        BL    r56, r1, render_row
        pop   r63
        RET

        .include "vector.s"
        .include "scene.s"
        .include "intersect.s"
        .include "shade.s"
        .include "ppm.s"

; Constants.
two:          .float 2.0
half:         .float 0.5
epsilon:      .float 0.0009765625       ; 2^-10: nearer hits are the surface itself
offset:       .float 0.001953125        ; 2^-9: secondary rays start this far off it
far:          .float 1267650600228229401496703205376   ; 2^100: farther than anything
ambient:      .float 0.25
checker_bias: .float 1024.5             ; keeps the cells positive, faces mid-cell
magic:        .float 12582912           ; 1.5 * 2^23: a sum holds the integer part
full_scale:   .float 255
sky_base:     .float 0.5, 0.625, 0.875
sky_slope:    .float -0.375, -0.25, 0.125
powers_of_ten: .word 10000, 1000, 100, 10, 1
ppm_magic:    .asciz "P3\n"
and_error:    .asciz "# error 1: AND groups are not drawn\n"
ppm_depth:    .asciz "\n255\n"

; The scene and the working vectors.
camera:       .space 3
yaw:          .word 0
pitch:        .word 0
focal:        .word 0
light:        .space 3
light_dir:    .space 3
brightness:   .word 0
cos_yaw:      .word 0
sin_yaw:      .word 0
cos_pitch:    .word 0
sin_pitch:    .word 0
object_count: .word 0
and_groups:   .word 0
draw_count:   .word 0
ray_o:        .space 3
ray_d:        .space 3
local_o:      .space 3
local_d:      .space 3
local_n:      .space 3
hit_n:        .space 3
normal:       .space 3
point:        .space 3
shadow_o:     .space 3
local:        .space 3
acc:          .space 3
draw_list:    .space MAX_DRAW
objects:      .space (MAX_OBJECTS + 1) * OBJ_WORDS   ; one spare record
