/* Declarations: enum and typedef, const, block scopes that hide names,
   static and extern inside functions, prototypes, function pointer types,
   multi-dimensional arrays, sizeof of types and expressions, unions. */
#include <stdio.h>

enum colour { RED, GREEN = 5, BLUE, LAST = BLUE + 10 };
typedef enum colour colour_t;
typedef unsigned int word_t;
typedef struct {
    colour_t colour;
    word_t weight;
} item_t;
typedef int (*binary_t)(int, int);
typedef int matrix_t[3][3];

static int add(int a, int b) { return a + b; }
static int max(int a, int b) { return a > b ? a : b; }

static int apply(binary_t f, const int *v, int n);
extern int shared;

static const char *colour_name(colour_t c) {
    switch (c) {
        case RED: return "red";
        case GREEN: return "green";
        case BLUE: return "blue";
        default: return "other";
    }
}

static int apply(binary_t f, const int *v, int n) {
    int r = v[0];
    for (int i = 1; i < n; i++) r = f(r, v[i]);
    return r;
}

static void transpose(matrix_t m) {
    for (int i = 0; i < 3; i++)
        for (int j = i + 1; j < 3; j++) {
            int t = m[i][j];
            m[i][j] = m[j][i];
            m[j][i] = t;
        }
}

int shared = 40;

int main(void) {
    printf("enum %d %d %d %d\n", RED, GREEN, BLUE, LAST);
    item_t items[] = {{RED, 3}, {BLUE, 7}, {GREEN, 1}, {(colour_t)9, 2}};
    word_t total = 0;
    for (int i = 0; i < (int)(sizeof items / sizeof items[0]); i++) {
        printf("%s ", colour_name(items[i].colour));
        total += items[i].weight;
    }
    printf("total %u\n", total);
    int v[] = {4, 9, 2, 7};
    binary_t operations[] = {add, max};
    printf("apply %d %d\n", apply(operations[0], v, 4), apply(operations[1], v, 4));
    int x = 1;
    {
        int x = 2;
        {
            int x = 3;
            printf("innermost %d\n", x);
        }
        printf("inner %d\n", x);
    }
    printf("outer %d\n", x);
    {
        extern int shared;
        static int calls;
        calls++;
        printf("extern %d, static %d\n", shared + 2, calls);
    }
    matrix_t m = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    transpose(m);
    printf("transposed %d %d %d / %d %d %d\n", m[0][0], m[0][1], m[0][2], m[1][0], m[2][0], m[2][1]);
    const int limit = 3;
    int count = 0;
    for (int i = 0, j = 10; i < limit; i++, j--) count += j;
    printf("const limit %d, count %d\n", limit, count);
    union {
        int i;
        unsigned u;
    } either = {-2};
    printf("union %u %d\n", either.u, either.i);
    int a = 5, *p = &a, **pp = &p;
    printf("declarators %d %d\n", **pp, *p + a);
    return 0;
}
