/* The sieve of Eratosthenes: the primes below 2,000, counted and the last
   ones shown. */
#include <stdio.h>

#define LIMIT 2000

char composite[LIMIT];

int main(void) {
    int count = 0;
    for (int i = 2; i < LIMIT; i++) {
        if (composite[i]) continue;
        count++;
        for (int j = i * i; j < LIMIT; j += i) composite[j] = 1;
    }
    printf("%d primes below %d\n", count, LIMIT);
    int shown = 0;
    for (int i = LIMIT - 1; i >= 2 && shown < 10; i--)
        if (!composite[i]) {
            printf("%d ", i);
            shown++;
        }
    printf("\n");
    return 0;
}
