/* switch: fall-through, default anywhere, dense cases (a table) and sparse
   ones, negative cases, nesting, break and continue inside. */
#include <stdio.h>

static const char *size(int n) {
    switch (n) {
        case 0: return "none";
        case 1: return "one";
        case 2:
        case 3: return "a few";
        default: return "many";
        case -1: return "minus one";
    }
}

static int dense(int n) {
    int r = 0;
    switch (n) {
        case 10: r += 1;
        case 11: r += 10;
        case 12: r += 100; break;
        case 13: r = 13; break;
        case 14:
        case 15: r = -15; break;
        case 17: r = 17;
        default: r += 1000;
    }
    return r;
}

static int sparse(int n) {
    switch (n) {
        case -100000: return 1;
        case 7: return 2;
        case 1000: return 3;
        case 123456789: return 4;
    }
    return 0;
}

int main(void) {
    for (int i = -2; i <= 5; i++) printf("%d: %s\n", i, size(i));
    for (int i = 8; i <= 18; i++) printf("dense(%d) = %d\n", i, dense(i));
    int codes[] = {-100000, 7, 8, 1000, 123456789, 0};
    for (int i = 0; i < 6; i++) printf("sparse(%d) = %d\n", codes[i], sparse(codes[i]));
    int vowels = 0, others = 0;
    for (const char *p = "switch statements, nested"; *p; p++) {
        switch (*p) {
            case ' ':
            case ',': continue;
            case 'a':
            case 'e':
            case 'i':
            case 'o':
            case 'u':
                vowels++;
                switch (*p) {
                    case 'e': vowels += 100; break;
                }
                break;
            default: others++;
        }
    }
    printf("vowels %d, others %d\n", vowels, others);
    char grade = 'B';
    switch (grade) {
        case 'A': printf("excellent\n");
        case 'B': printf("good\n");
        case 'C': printf("fair\n"); break;
        case 'D': printf("poor\n");
    }
    return 0;
}
