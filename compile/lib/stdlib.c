/* The heap, numbers, the conversions between unsigned integers and floats
   that the compiler calls, and the failure of an assertion. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The heap starts after the program's image and the step command's block
   of 64 words that follows it; it grows up toward the stack. */
extern char __heap_start[];

/* A block: a header word with its size in words (the header included),
   then its words; a free block's second word links the next free block, the
   free list in order of address. */
static char* __heap_end;
static unsigned* __free_list;

static unsigned* __grow(unsigned words) {
    if (!__heap_end) __heap_end = __heap_start + 64;
    char* limit = __builtin_stack_pointer() - 4096;
    if (words > (unsigned)(limit - __heap_end) || limit < __heap_end) return NULL;
    unsigned* block = (unsigned*)__heap_end;
    __heap_end += words;
    block[0] = words;
    return block;
}

void* malloc(size_t words) {
    unsigned need = words + 1 < 2 ? 2 : words + 1;
    unsigned** link = &__free_list;
    for (unsigned* block = __free_list; block; block = (unsigned*)block[1]) {
        if (block[0] >= need) {
            if (block[0] - need >= 2) {
                unsigned* rest = block + need;
                rest[0] = block[0] - need;
                rest[1] = block[1];
                block[0] = need;
                *link = rest;
            } else {
                *link = (unsigned*)block[1];
            }
            return block + 1;
        }
        link = (unsigned**)&block[1];
    }
    unsigned* block = __grow(need);
    return block ? block + 1 : NULL;
}

void free(void* pointer) {
    if (!pointer) return;
    unsigned* block = (unsigned*)pointer - 1;
    unsigned* before = NULL;
    unsigned* after = __free_list;
    while (after && after < block) {
        before = after;
        after = (unsigned*)after[1];
    }
    block[1] = (unsigned)after;
    if (after && block + block[0] == after) {
        block[0] += after[0];
        block[1] = after[1];
    }
    if (before) {
        before[1] = (unsigned)block;
        if (before + before[0] == block) {
            before[0] += block[0];
            before[1] = block[1];
        }
    } else {
        __free_list = block;
    }
}

void* calloc(size_t count, size_t words) {
    unsigned total = count * words;
    if (words && total / words != count) return NULL;
    void* p = malloc(total);
    if (p) memset(p, 0, total);
    return p;
}

void* realloc(void* pointer, size_t words) {
    if (!pointer) return malloc(words);
    unsigned* block = (unsigned*)pointer - 1;
    unsigned had = block[0] - 1;
    if (had >= words) return pointer;
    void* moved = malloc(words);
    if (moved) {
        memcpy(moved, pointer, had);
        free(pointer);
    }
    return moved;
}

int abs(int n) { return n < 0 ? -n : n; }

long labs(long n) { return n < 0 ? -n : n; }

int atoi(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') s++;
    int negative = *s == '-';
    if (*s == '-' || *s == '+') s++;
    unsigned v = 0;
    while (*s >= '0' && *s <= '9') v = v * 10 + (*s++ - '0');
    return negative ? (int)(0u - v) : (int)v;
}

static unsigned __random_state = 1;

int rand(void) {
    __random_state = __random_state * 1103515245u + 12345u;
    return (int)((__random_state >> 16) & 32767);
}

void srand(unsigned seed) { __random_state = seed; }

/* An unsigned integer of 2^31 or more is twice its half, the lost bit far
   below the float's 24. */
float __utof(unsigned v) {
    if ((int)v >= 0) return (float)(int)v;
    float half = (float)(int)(v >> 1);
    return half + half;
}

unsigned __ftou(float f) {
    if (f < 2147483648.0f) return (unsigned)(int)f;
    return (unsigned)(int)(f - 2147483648.0f) + 0x80000000u;
}

void __assert_failed(const char* condition, const char* file, int line) {
    printf("Assertion failed: %s, file %s, line %d\n", condition, file, line);
    exit(134);
}
