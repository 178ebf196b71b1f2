/* More arguments than the eight registers hold, on the stack after them,
   and records of two words and more as arguments and results. */
#include <stdio.h>

struct pair {
    int a, b;
};

struct big {
    int v[5];
};

static int twelve(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k + 12 * l;
}

static struct pair swap(struct pair p) {
    struct pair r = {p.b, p.a};
    return r;
}

static struct big scale(struct big b, int k) {
    for (int i = 0; i < 5; i++) b.v[i] *= k;
    return b;
}

/* A pair that no longer fits the registers goes on the stack whole. */
static int late(int a, int b, int c, int d, int e, int f, int g, struct pair p, int after) {
    return a + b + c + d + e + f + g + p.a * 100 + p.b * 1000 + after * 10000;
}

static int nested(int depth, int a, int b, int c, int d, int e, int f, int g, int h, int i) {
    if (depth == 0) return a + b + c + d + e + f + g + h + i;
    return nested(depth - 1, b, c, d, e, f, g, h, i, a + 1);
}

int main(void) {
    printf("twelve %d\n", twelve(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
    struct pair p = {3, 4};
    struct pair q = swap(p);
    printf("swap %d %d\n", q.a, q.b);
    struct big b = {{1, 2, 3, 4, 5}};
    struct big c = scale(b, 3);
    printf("scale %d %d, original %d\n", c.v[0], c.v[4], b.v[4]);
    printf("late %d\n", late(1, 2, 3, 4, 5, 6, 7, p, 9));
    printf("nested %d\n", nested(20, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    printf("inner calls %d\n", twelve(twelve(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      twelve(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)));
    return 0;
}
