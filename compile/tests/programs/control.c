/* Every statement: if and else chains, while, do, for in its forms, break
   and continue in nested loops, goto forward and back, labels, and the
   comma, conditional and logical operators as conditions. */
#include <stdio.h>

static int collatz(int n) {
    int steps = 0;
    while (n != 1) {
        if (n % 2 == 0) n /= 2;
        else n = 3 * n + 1;
        steps++;
    }
    return steps;
}

static const char *classify(int n) {
    if (n < 0) return "negative";
    else if (n == 0) return "zero";
    else if (n < 10) return "small";
    else return "large";
}

int main(void) {
    for (int n = 1; n <= 10; n++) printf("%d ", collatz(n));
    printf("\n");
    int values[] = {-5, 0, 7, 12};
    for (int i = 0; i < 4; i++) printf("%s ", classify(values[i]));
    printf("\n");
    int i = 0;
    do i += 3;
    while (i < 10);
    printf("do: %d\n", i);
    int pairs = 0;
    for (int a = 0; a < 10; a++) {
        if (a == 7) break;
        for (int b = 0; b < 10; b++) {
            if (b > a) break;
            if ((a + b) % 3) continue;
            pairs++;
        }
    }
    printf("pairs: %d\n", pairs);
    int n = 0, total = 0;
    for (;;) {
        if (++n > 100) break;
        if (n % 7 && n % 11) continue;
        total += n;
    }
    printf("multiples of 7 or 11: %d\n", total);
    int k = 0;
again:
    k++;
    if (k < 5) goto again;
    if (k == 5) goto done;
    printf("not reached\n");
done:
    printf("goto: %d\n", k);
    int x = 0, y = 0;
    for (x = 0, y = 10; x < y; x++, y--) continue;
    printf("comma: %d %d\n", x, y);
    int count = 0;
    for (int j = 0; j < 20; j++)
        if ((j & 1 && j > 10) || (!(j & 1) && j < 4)) count++;
    printf("logic: %d\n", count);
    int zero = 0;
    if (zero && 1 / zero) printf("not reached\n");
    if (1 || 1 / zero) printf("short-circuit\n");
    int m = 3;
    printf("conditional: %s %d\n", m > 2 ? "big" : "small", m ? m * 2 : -1);
    while (m--) printf("m=%d ", m);
    printf("\n");
    {
        int m = 100;
        printf("inner m %d\n", m);
    }
    printf("outer m %d\n", m);
    return 0;
}
