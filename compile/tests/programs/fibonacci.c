/* A recursive Fibonacci, and an iterative one to check it. */
#include <stdio.h>

int fibonacci(int n) {
    if (n < 2) return n;
    return fibonacci(n - 1) + fibonacci(n - 2);
}

int main(void) {
    int a = 0, b = 1;
    for (int n = 0; n <= 24; n++) {
        int f = fibonacci(n);
        printf("fibonacci(%d) = %d%s\n", n, f, f == a ? "" : " WRONG");
        int next = a + b;
        a = b;
        b = next;
    }
    return 0;
}
