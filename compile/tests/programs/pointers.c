/* Pointer arithmetic and comparisons, pointers to pointers, arrays of
   pointers, two-dimensional arrays, and function pointers. */
#include <stdio.h>

static int add(int a, int b) { return a + b; }
static int sub(int a, int b) { return a - b; }
static int mul(int a, int b) { return a * b; }

struct operation {
    const char *name;
    int (*apply)(int, int);
};

static struct operation operations[] = {{"add", add}, {"sub", sub}, {"mul", mul}};

static int fold(int (*f)(int, int), const int *v, int n) {
    int r = v[0];
    for (int i = 1; i < n; i++) r = f(r, v[i]);
    return r;
}

static void set_through(int **pp, int v) { **pp = v; }

int grid[4][5];

int main(void) {
    int v[8];
    for (int i = 0; i < 8; i++) v[i] = i * 3;
    int *p = v, *q = &v[7];
    printf("difference %d, *(p+3) %d, q[-2] %d\n", (int)(q - p), *(p + 3), q[-2]);
    printf("compare: %d %d %d\n", p < q, p == q - 7, &v[4] >= q);
    int sum = 0;
    for (int *e = v + 8; p != e; p++) sum += *p;
    printf("sum %d\n", sum);
    int x = 5;
    int *px = &x;
    int **ppx = &px;
    set_through(ppx, 42);
    printf("through two pointers: %d\n", x);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 5; c++) grid[r][c] = r * 10 + c;
    int (*row)[5] = grid + 2;
    printf("grid: %d %d %d\n", grid[3][4], row[0][1], *(*(grid + 1) + 3));
    int *flat = &grid[0][0];
    printf("flat: %d\n", flat[2 * 5 + 3]);
    for (int i = 0; i < 3; i++) printf("%s: %d\n", operations[i].name, fold(operations[i].apply, v, 4));
    int (*chosen)(int, int) = mul;
    printf("chosen: %d %d\n", chosen(6, 7), (*chosen)(2, 3));
    const char *names[] = {"zero", "one", "two"};
    const char **n = names;
    printf("names: %s %s %c\n", *n, n[2], *n[1]);
    char text[] = "pointer";
    char *t = text;
    while (*t) t++;
    printf("length by pointers: %d\n", (int)(t - text));
    void *untyped = v;
    int *back = untyped;
    printf("through void: %d\n", back[5]);
    return 0;
}
