/* Reads read_file with getchar to its end: counts lines, words and
   characters, and writes it back in capitals. */
#include <ctype.h>
#include <stdio.h>

int main(void) {
    int lines = 0, words = 0, characters = 0, inside = 0;
    for (int c; (c = getchar()) != EOF;) {
        characters++;
        if (c == '\n') lines++;
        if (isspace(c)) inside = 0;
        else if (!inside) inside = 1, words++;
        putchar(toupper(c));
    }
    printf("%d lines, %d words, %d characters\n", lines, words, characters);
    return 0;
}
