/* float arithmetic as the processor's unit does it: + - * / (FINV then
   FMUL), comparisons (FBL, FBLE), conversions to and from integers, the
   built-in functions, floats in arrays, structures and calls. */
#include <math.h>
#include <stdio.h>

struct vector {
    float x, y, z;
};

static float dot(struct vector a, struct vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

static float average(const float *v, int n) {
    float sum = 0.0f;
    for (int i = 0; i < n; i++) sum += v[i];
    return sum / n;
}

static unsigned word(float f) {
    union {
        float f;
        unsigned w;
    } bits = {f};
    return bits.w;
}

int main(void) {
    float a = 1.5f, b = 2.25f;
    printf("%f %f %f %f\n", a + b, a - b, a * b, a / b);
    printf("words %08x %08x %08x %08x\n", word(1.0f), word(1.0f * 1.0f), word(1.0f / 1.0f), word(-a));
    float values[] = {-2.5f, -1.0f, -0.0f, 0.0f, 0.5f, 3.0f};
    for (int i = 0; i < 6; i++) {
        float x = values[i];
        printf("%f:", x);
        for (int j = 0; j < 6; j++) printf(" %d%d%d", x < values[j], x >= values[j], x == values[j]);
        printf(" | %d %d %u\n", (int)x, x ? 1 : 0, (unsigned)(x > 0 ? x : 0));
    }
    int integers[] = {0, 1, -1, 7, -100, 16777216, 2147483647};
    for (int i = 0; i < 7; i++) printf("(float)%d = %f\n", integers[i], (float)integers[i]);
    printf("(float)%u = %f\n", 3000000000u, (float)3000000000u);
    printf("(int) %d %d %d %d\n", (int)3.99f, (int)-3.99f, (int)0.5f, (int)1e9f);
    printf("(unsigned) %u\n", (unsigned)3e9f);
    printf("sqrt %f sin %f cos %f atan %f fabs %f\n", sqrtf(2.0f), sinf(1.0f), cosf(1.0f), atanf(1.0f), fabsf(-4.5f));
    struct vector u = {1.0f, 2.0f, 3.0f}, v = {0.5f, -1.0f, 2.0f};
    printf("dot %f\n", dot(u, v));
    float samples[] = {1.0f, 2.0f, 4.0f, 8.0f};
    printf("average %f\n", average(samples, 4));
    float f = 0.0f;
    for (int i = 0; i < 10; i++) f += 0.1f;
    printf("ten tenths %f", f);
    printf(", ++ %f", ++f);
    printf(", -- %f\n", --f);
    int n = 7;
    n *= 1.5f;
    printf("int *= float: %d\n", n);
    float big = 1e30f, small = 1e-30f;
    printf("%f %08x %08x\n", big * small, word(big * big), word(small * small));
    printf("%.3f %10.2f|%-10.1f|%+.0f %.0f %.0f\n", 3.14159f, 2.5f, -2.5f, 2.5f, 3.5f, 0.5f);
    int two_to_24 = 16777216;
    printf("2^24 folded %08x %08x, converted %08x\n", word((float)16777216), word((float)-16777216),
           word((float)two_to_24));
    return 0;
}
