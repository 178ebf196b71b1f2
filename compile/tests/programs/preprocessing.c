/* The preprocessor: object and function macros, # and ##, variable
   macro arguments, conditionals, and macros that use others. */
#include <stdio.h>

#define SQUARE(x) ((x) * (x))
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define STRING(x) #x
#define EXPANDED(x) STRING(x)
#define JOIN(a, b) a##b
#define COUNT 3
#define LOG(format, ...) printf("log: " format "\n", __VA_ARGS__)
#define LIST(...) printf("%s\n", #__VA_ARGS__)
#define TWICE(x) (2 * (x))
#define FOUR_TIMES(x) TWICE(TWICE(x))
int recursive = 1;
#define recursive (recursive + 1)

#if COUNT > 2 && defined(SQUARE)
#define SIZE "big"
#elif COUNT > 1
#define SIZE "medium"
#else
#define SIZE "small"
#endif

#ifdef UNDEFINED
#error "not taken"
#endif

#ifndef COUNT
#error "COUNT is defined"
#else
#undef COUNT
#define COUNT 4
#endif

int main(void) {
    int JOIN(my, value) = 6;
    printf("%d %d %d %d\n", SQUARE(myvalue + 1), MAX(3, 8), FOUR_TIMES(5), recursive);
    printf("%s %s %s\n", STRING(COUNT), EXPANDED(COUNT), SIZE);
    LOG("%d and %s", COUNT, "more");
    LIST(a, b,   c);
#if 0
    printf("not compiled\n");
#endif
#if (1 << 4) == 16 && -1 < 0 && 10 / 3 == 3
    printf("arithmetic in #if\n");
#endif
    printf("line %d\n", __LINE__);
    return 0;
}
