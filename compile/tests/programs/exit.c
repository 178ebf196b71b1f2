/* exit ends the run at once, from any depth; what was written stays. */
#include <stdio.h>
#include <stdlib.h>

static void deep(int n) {
    if (n == 0) {
        printf("leaving\n");
        exit(3);
    }
    deep(n - 1);
    printf("not reached\n");
}

int main(void) {
    printf("start\n");
    deep(5);
    printf("not reached\n");
    return 0;
}
