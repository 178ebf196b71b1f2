; The ray tracer: reads a packed scene from read_file and writes the picture,
; a plain PPM, to write_file, at the size that scenepack --size writes ahead
; of the scene, or 320 x 240 (see README.md).
        .include "render.inc"
