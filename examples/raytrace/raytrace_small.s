; The ray tracer at the tests' size: small enough to render quickly under the
; sanitizers too.
        .equ WIDTH, 16
        .equ HEIGHT, 12
        .include "render.inc"
