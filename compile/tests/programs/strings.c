/* The string functions, and some written here: reversing, counting words,
   a small tokenizer. */
#include <stdio.h>
#include <string.h>

static int sign(int n) { return n < 0 ? -1 : n > 0; }

static void reverse(char *s) {
    for (char *e = s + strlen(s) - 1; s < e; s++, e--) {
        char t = *s;
        *s = *e;
        *e = t;
    }
}

static int words(const char *s) {
    int n = 0, inside = 0;
    for (; *s; s++) {
        if (*s == ' ' || *s == '\t' || *s == '\n') inside = 0;
        else if (!inside) inside = 1, n++;
    }
    return n;
}

int main(void) {
    char buffer[64];
    strcpy(buffer, "Hello");
    strcat(buffer, ", ");
    strcat(buffer, "world");
    printf("[%s] length %d\n", buffer, (int)strlen(buffer));
    printf("compare: %d %d %d %d\n", sign(strcmp("abc", "abd")), sign(strcmp("abd", "abc")), sign(strcmp("abc", "abc")),
           sign(strcmp("ab", "abc")));
    printf("ncompare: %d %d\n", sign(strncmp("abcx", "abcy", 3)), sign(strncmp("abcx", "abcy", 4)));
    printf("chr: %s, rchr: %s, none: %s\n", strchr(buffer, 'o'), strrchr(buffer, 'o'),
           strchr(buffer, 'z') ? "found" : "null");
    reverse(buffer);
    printf("reversed: %s\n", buffer);
    printf("words: %d\n", words("  the quick\tbrown  fox\n jumps "));
    char copy[8];
    strncpy(copy, "abcdefghij", 7);
    copy[7] = 0;
    printf("strncpy: %s\n", copy);
    memset(copy, 'z', 3);
    printf("memset: %s\n", copy);
    char moved[16] = "0123456789";
    memmove(moved + 2, moved, 5);
    printf("memmove: %s\n", moved);
    printf("memcmp: %d\n", sign(memcmp("abc", "abd", 3)));
    const char *list = "alpha,beta,,gamma";
    for (const char *p = list;;) {
        const char *comma = strchr(p, ',');
        int n = comma ? (int)(comma - p) : (int)strlen(p);
        printf("token '%.*s'\n", n, p);
        if (!comma) break;
        p = comma + 1;
    }
    return 0;
}
