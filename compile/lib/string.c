/* The string functions that the assembly library does not have. */
#include <string.h>

void* memmove(void* to, const void* from, size_t words) {
    char* t = to;
    const char* f = from;
    if (t < f) {
        for (size_t i = 0; i < words; i++) t[i] = f[i];
    } else {
        for (size_t i = words; i-- > 0;) t[i] = f[i];
    }
    return to;
}

int memcmp(const void* a, const void* b, size_t words) {
    const unsigned *x = a, *y = b;
    for (size_t i = 0; i < words; i++)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

int strcmp(const char* a, const char* b) {
    while (*a && *a == *b) a++, b++;
    return *a < *b ? -1 : *a > *b;
}

int strncmp(const char* a, const char* b, size_t n) {
    for (; n > 0; n--, a++, b++) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
    return 0;
}

char* strcpy(char* to, const char* from) {
    char* t = to;
    while ((*t++ = *from++)) continue;
    return to;
}

char* strncpy(char* to, const char* from, size_t n) {
    size_t i = 0;
    for (; i < n && from[i]; i++) to[i] = from[i];
    for (; i < n; i++) to[i] = 0;
    return to;
}

char* strcat(char* to, const char* from) {
    strcpy(to + strlen(to), from);
    return to;
}

char* strchr(const char* s, int c) {
    for (;; s++) {
        if (*s == c) return (char*)s;
        if (!*s) return NULL;
    }
}

char* strrchr(const char* s, int c) {
    const char* found = NULL;
    for (;; s++) {
        if (*s == c) found = s;
        if (!*s) return (char*)found;
    }
}
