; The ray tracer at the demo's size: reads a packed scene from read_file and
; writes the picture, a plain PPM, to write_file (see README.md).
        .equ WIDTH, 320
        .equ HEIGHT, 240
        .include "render.inc"
