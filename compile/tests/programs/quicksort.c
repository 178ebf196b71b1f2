/* Quicksort of numbers from a linear congruential generator, checked for
   order and for the same sum. */
#include <stdio.h>

static unsigned state = 12345;

static int next_number(void) {
    state = state * 1103515245u + 12345u;
    return (int)((state >> 8) % 100000) - 50000;
}

static void swap(int *a, int *b) {
    int t = *a;
    *a = *b;
    *b = t;
}

static void quicksort(int *v, int low, int high) {
    if (low >= high) return;
    int pivot = v[(low + high) / 2];
    int i = low, j = high;
    while (i <= j) {
        while (v[i] < pivot) i++;
        while (v[j] > pivot) j--;
        if (i <= j) swap(&v[i++], &v[j--]);
    }
    quicksort(v, low, j);
    quicksort(v, i, high);
}

int numbers[300];

int main(void) {
    const int n = sizeof numbers / sizeof numbers[0];
    long before = 0, after = 0;
    for (int i = 0; i < n; i++) before += numbers[i] = next_number();
    quicksort(numbers, 0, n - 1);
    int ordered = 1;
    for (int i = 0; i < n; i++) {
        after += numbers[i];
        if (i > 0 && numbers[i - 1] > numbers[i]) ordered = 0;
    }
    printf("sorted: %s, same sum: %s\n", ordered ? "yes" : "no", before == after ? "yes" : "no");
    for (int i = 0; i < n; i += 37) printf("%d ", numbers[i]);
    printf("\n");
    return 0;
}
