/* Functions with variable arguments, walked with va_list. */
#include <stdarg.h>
#include <stdio.h>

static int sum(int count, ...) {
    va_list ap;
    va_start(ap, count);
    int total = 0;
    for (int i = 0; i < count; i++) total += va_arg(ap, int);
    va_end(ap);
    return total;
}

static void show(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    for (const char *p = format; *p; p++) {
        if (*p == 'i') printf("int %d; ", va_arg(ap, int));
        else if (*p == 's') printf("string %s; ", va_arg(ap, const char *));
        else if (*p == 'c') printf("char %c; ", va_arg(ap, int));
    }
    va_end(ap);
    printf("\n");
}

static int largest(int first, ...) {
    va_list ap;
    va_start(ap, first);
    int best = first;
    for (int v; (v = va_arg(ap, int)) >= 0;)
        if (v > best) best = v;
    va_end(ap);
    return best;
}

int main(void) {
    printf("%d %d %d\n", sum(0), sum(3, 1, 2, 3), sum(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    show("isc", 42, "text", 'z');
    show("");
    printf("largest %d\n", largest(3, 9, 4, 12, 7, -1));
    return 0;
}
