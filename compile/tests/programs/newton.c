/* Newton's iteration in floats: square roots and cube roots, each step's
   float word shown, so that a test can hold every FADD, FMUL and FINV to the
   floating-point unit's own functions. */
#include <math.h>
#include <stdio.h>

static unsigned word(float f) {
    union {
        float f;
        unsigned w;
    } bits;
    bits.f = f;
    return bits.w;
}

static float square_root(float a) {
    float x = a;
    for (int i = 0; i < 6; i++) {
        x = (x + a / x) * 0.5f;
        printf(" %08x", word(x));
    }
    return x;
}

static float cube_root(float a) {
    float x = a;
    for (int i = 0; i < 8; i++) {
        x = (2.0f * x + a / (x * x)) / 3.0f;
        printf(" %08x", word(x));
    }
    return x;
}

int main(void) {
    float values[] = {2.0f, 10.0f, 0.25f, 1000.0f};
    for (int i = 0; i < 4; i++) {
        float a = values[i];
        printf("sqrt %f:", a);
        float s = square_root(a);
        printf("\n  = %f, FSQRT %08x\n", s, word(sqrtf(a)));
        printf("cbrt %f:", a);
        float c = cube_root(a);
        printf("\n  = %.6f\n", c);
    }
    return 0;
}
