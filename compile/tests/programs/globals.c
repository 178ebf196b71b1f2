/* Objects of static storage: initialised and not, arrays, strings,
   pointers to each other (address constants), static locals that keep
   their values, and tentative definitions. */
#include <stdio.h>

int counter;
int counter;
int primes[] = {2, 3, 5, 7, 11, 13};
int table[10] = {1, 2, 3};
const char greeting[] = "hi there";
const char *words[] = {"alpha", "beta", greeting};
int *second_prime = &primes[1];
int *after_table = table + 10;
char letters[3][4] = {"ab", "cde", {'x'}};
struct config {
    const char *name;
    int size;
    int *data;
} configs[] = {{"primes", sizeof primes / sizeof primes[0], primes}, {"table", 10, table}};
static int hidden = 17;

static int next_id(void) {
    static int id = 100;
    return id++;
}

static int calls(void) {
    static int n;
    return ++n;
}

int main(void) {
    printf("counter %d, hidden %d\n", counter, hidden);
    int sum = 0;
    for (int i = 0; i < (int)(sizeof table / sizeof table[0]); i++) sum += table[i];
    printf("table sum %d, second prime %d, after-before %d\n", sum, *second_prime, (int)(after_table - table));
    for (int i = 0; i < 3; i++) printf("%s ", words[i]);
    printf("\n%s %s %s\n", letters[0], letters[1], letters[2]);
    for (int c = 0; c < 2; c++) {
        int total = 0;
        for (int i = 0; i < configs[c].size; i++) total += configs[c].data[i];
        printf("%s: %d\n", configs[c].name, total);
    }
    int a = next_id(), b = next_id(), c = next_id();
    printf("ids %d %d %d\n", a, b, c);
    for (int i = 0; i < 4; i++) calls();
    printf("calls %d\n", calls());
    counter = 5;
    primes[0] = 1;
    printf("changed %d %d\n", counter, primes[0]);
    return 0;
}
