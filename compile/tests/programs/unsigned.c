/* Unsigned arithmetic: comparisons above 2^31, division and remainder,
   logical right shifts, conversions between signed and unsigned. */
#include <stdio.h>

static unsigned values[] = {0u, 1u, 2u, 7u, 100u, 65535u, 2147483647u, 2147483648u, 3000000000u, 4294967295u};

int main(void) {
    const int n = sizeof values / sizeof values[0];
    for (int i = 0; i < n; i++) {
        unsigned a = values[i];
        for (int j = 0; j < n; j++) {
            unsigned b = values[j];
            printf("%u %u: %d %d %d %d", a, b, a < b, a <= b, a > b, a >= b);
            if (b) printf(" %u %u", a / b, a % b);
            printf("\n");
        }
        printf("%u: %u %u %u %u %x\n", a, a >> 1, a >> 31, a / 16, a % 16, a * 3u);
    }
    int negative = -1;
    unsigned u = negative;
    printf("conversions %u %d %d\n", u, (int)u, u > 0);
    printf("mixed %d\n", -1 < 0u);
    unsigned char c = 200;
    printf("char %u\n", c);
    unsigned shift = 0x80000000u;
    for (int k = 0; k < 32; k += 7) printf("%x ", shift >> k);
    printf("\n");
    return 0;
}
