; load_scene: reads the packed scene from read_file into the object table,
; the draw list and the camera words, and prepares each object.

; read_integer: r10 = the next word of read_file. Uses r1.
.macro read_integer
        read_word r10, r1
.endm

; read_real: r10 = the float word of the next host single of read_file. The
; processor's exponent is biased one higher: a normal number's exponent field
; grows by one; zeros, subnormals, infinities and NaNs become 0. Uses r1, r2.
read_real:
        read_integer
        LI    r2, 0x7F800000
        AND   r1, r10, r2
        BE    r1, r0, real_zero
        BE    r1, r2, real_zero
        LI    r2, 0x00800000
        ADD   r10, r10, r2
        RET
real_zero:
        MOV   r10, r0
        RET

; read_vector: three float words to the vector at r9. Uses r1, r2, r10.
read_vector:
        push  r63
        CALL  read_real
        STORE r10, 0(r9)
        CALL  read_real
        STORE r10, 1(r9)
        CALL  read_real
        STORE r10, 2(r9)
        pop   r63
        RET

; prepare_object: the words the intersections need, for the object at r10:
; the cosines and sines of its angles, a plane's unit normal, a sphere's
; squared and inverse radius. Uses r1 to r9, r11.
prepare_object:
        push  r63
        LOAD  r11, OBJ_ROTATED(r10)
        BEI   r11, 0, prepared_rotation
        LOAD  r1, OBJ_ANGLE(r10)
        COS   r2, r1
        SIN   r3, r1
        STORE r2, OBJ_COS_X(r10)
        STORE r3, OBJ_SIN_X(r10)
        LOAD  r1, OBJ_ANGLE+1(r10)
        COS   r2, r1
        SIN   r3, r1
        STORE r2, OBJ_COS_Y(r10)
        STORE r3, OBJ_SIN_Y(r10)
        LOAD  r1, OBJ_ANGLE+2(r10)
        COS   r2, r1
        SIN   r3, r1
        STORE r2, OBJ_COS_Z(r10)
        STORE r3, OBJ_SIN_Z(r10)
prepared_rotation:
        LOAD  r11, OBJ_SHAPE(r10)
        BNEI  r11, SHAPE_PLANE, prepared_plane
        ADDI  r9, r10, OBJ_SIZE
        CALL  normalise
prepared_plane:
        BNEI  r11, SHAPE_SPHERE, prepared_sphere
        LOAD  r1, OBJ_SIZE(r10)
        FMUL  r2, r1, r1
        STORE r2, OBJ_RADIUS2(r10)
        FINV  r2, r1
        STORE r2, OBJ_INVERSE_RADIUS(r10)
prepared_sphere:
        pop   r63
        RET

; load_scene: the environment, the objects (beyond MAX_OBJECTS read into a
; spare record and dropped), the AND network (only whether it has a group)
; and the OR network as the draw list; with no OR group every object is
; drawn. Uses r1 to r29 and r50 to r54.
load_scene:
        push  r63
        ADDI  r9, r0, camera
        CALL  read_vector
        CALL  read_real
        STORE r10, yaw(r0)
        CALL  read_real
        STORE r10, pitch(r0)
        CALL  read_real
        STORE r10, focal(r0)
        ADDI  r9, r0, light
        CALL  read_vector

        ADDI  r50, r0, 0                ; objects kept
        ADDI  r51, r0, objects          ; the next record
next_object:
        read_integer
        BEI   r10, -1, objects_read
        STORE r10, OBJ_TEXTURE(r51)
        read_integer
        STORE r10, OBJ_SHAPE(r51)
        read_integer
        STORE r10, OBJ_SURFACE(r51)
        read_integer
        STORE r10, OBJ_ROTATED(r51)
        ADDI  r9, r51, OBJ_SIZE
        CALL  read_vector
        ADDI  r9, r51, OBJ_POSITION
        CALL  read_vector
        CALL  read_real
        STORE r10, OBJ_REFLECT(r51)
        CALL  read_real
        STORE r10, OBJ_FREQUENCY(r51)
        CALL  read_real
        STORE r10, OBJ_DARK(r51)
        ADDI  r9, r51, OBJ_COLOUR
        CALL  read_vector
        LOAD  r1, OBJ_ROTATED(r51)
        BEI   r1, 0, angles_read
        ADDI  r9, r51, OBJ_ANGLE
        CALL  read_vector
angles_read:
        MOV   r10, r51
        CALL  prepare_object
        ADDI  r1, r0, MAX_OBJECTS
        BGE   r50, r1, next_object      ; the table is full: the spare record again
        ADDI  r50, r50, 1
        ADDI  r51, r51, OBJ_WORDS
        B     next_object
objects_read:
        STORE r50, object_count(r0)

        ADDI  r52, r0, 0                ; AND groups seen
and_group:
        read_integer
        BEI   r10, -1, and_read
        ADDI  r52, r0, 1
and_item:
        read_integer
        BNEI  r10, -1, and_item
        B     and_group
and_read:
        STORE r52, and_groups(r0)

        ADDI  r53, r0, 0                ; objects in the draw list
        ADDI  r54, r0, MAX_DRAW
or_group:
        read_integer
        BEI   r10, -1, or_read
or_item:
        BLI   r10, 0, or_skip           ; not an object: left out
        BGE   r10, r50, or_skip
        BGE   r53, r54, or_skip         ; the list is full
        STORE r10, draw_list(r53)
        ADDI  r53, r53, 1
or_skip:
        read_integer
        BNEI  r10, -1, or_item
        B     or_group
or_read:
        BNE   r53, r0, draw_listed
draw_all:
        BE    r53, r50, draw_listed
        STORE r53, draw_list(r53)
        ADDI  r53, r53, 1
        B     draw_all
draw_listed:
        STORE r53, draw_count(r0)
        pop   r63
        RET
