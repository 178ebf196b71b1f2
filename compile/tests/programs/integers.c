/* Integer arithmetic as C defines it on 32-bit words: every operator, the
   precedence and associativity, division and remainder toward zero,
   shifts, wrap-around, compound assignments, increments. */
#include <stdio.h>

static int values[] = {0, 1, -1, 7, -7, 13, -13, 100, 2147483647, -2147483647 - 1, 65536, 12345};

int main(void) {
    const int n = sizeof values / sizeof values[0];
    for (int i = 0; i < n; i++) {
        int a = values[i];
        for (int j = 0; j < n; j++) {
            int b = values[j];
            printf("%d %d: %d %d %d", a, b, a + b, a - b, a * b);
            if (b != 0 && !(a == -2147483647 - 1 && b == -1)) printf(" %d %d", a / b, a % b);
            printf(" %d %d %d %d %d %d", a & b, a | b, a ^ b, a < b, a <= b, a == b);
            printf("\n");
        }
        printf("%d: %d %d %d %d %d %d\n", a, -a, ~a, !a, a << 3, a >> 3, a >> 31);
    }
    int x = 10;
    x += 5;
    x -= 3;
    x *= 4;
    x /= 5;
    x %= 7;
    x <<= 4;
    x >>= 2;
    x &= 0xF;
    x |= 0x30;
    x ^= 0x5;
    printf("compound %d\n", x);
    int i = 5;
    int a = i++;
    int b = ++i;
    int c = i--;
    int d = --i;
    printf("increments %d %d %d %d %d\n", a, b, c, d, i);
    printf("precedence %d %d %d %d %d\n", 2 + 3 * 4, (2 + 3) * 4, 100 / 10 / 5, 1 << 2 + 3, 7 - 3 - 2);
    printf("more %d %d %d\n", 5 > 3 == 1, 1 | 2 ^ 3 & 4, -7 / 2 * 2 + -7 % 2);
    printf("constants %d %d %d %d\n", 0x7fffffff, 017, 'A', '\n');
    int big = 2147483647;
    big += 1;
    printf("wraps %d\n", big);
    int by[] = {0, 1, 5, 16, 31};
    for (int k = 0; k < 5; k++) printf("shift %d: %d %d %d\n", by[k], 12345 << by[k], -12345 >> by[k], 1 << by[k]);
    long l = 100000L * 3;
    short s = 30000;
    printf("long %ld short %d\n", l, s * 2);
    return 0;
}
