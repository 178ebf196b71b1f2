/* Characters are words here: a char holds 32 bits, sizeof counts words,
   and a string takes a word a character. */
#include <limits.h>
#include <stdio.h>

struct record {
    char tag;
    int value;
    char name[5];
};

int main(void) {
    char c = 300;
    unsigned char u = 255;
    u++;
    signed char s = -1;
    printf("char %d, unsigned char %u, signed char %d\n", c, u, s);
    printf("sizeof char %d int %d long %d float %d pointer %d\n", (int)sizeof(char), (int)sizeof(int),
           (int)sizeof(long), (int)sizeof(float), (int)sizeof(char *));
    printf("sizeof struct %d, string %d, CHAR_BIT %d\n", (int)sizeof(struct record), (int)sizeof("abc"), CHAR_BIT);
    char text[] = "word";
    printf("array %d, last %d\n", (int)sizeof text, text[4]);
    int sum = 0;
    for (const char *p = "ABC"; *p; p++) sum += *p;
    printf("sum %d, escapes %d %d %d %d\n", sum, '\t', '\x41', '\101', '\\');
    printf("%c%c%c\n", 'o', 'k', '!');
    return 0;
}
