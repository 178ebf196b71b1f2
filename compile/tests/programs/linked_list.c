/* A singly linked list on malloc: built, reversed, filtered (freeing what
   goes), and the freed blocks reused. */
#include <stdio.h>
#include <stdlib.h>

struct node {
    int value;
    struct node *next;
};

static struct node *push(struct node *list, int value) {
    struct node *n = malloc(sizeof *n);
    if (!n) {
        printf("out of memory\n");
        exit(1);
    }
    n->value = value;
    n->next = list;
    return n;
}

static struct node *reverse(struct node *list) {
    struct node *done = NULL;
    while (list) {
        struct node *next = list->next;
        list->next = done;
        done = list;
        list = next;
    }
    return done;
}

static void print(const char *what, const struct node *list) {
    printf("%s:", what);
    for (; list; list = list->next) printf(" %d", list->value);
    printf("\n");
}

/* Removes the multiples of k. */
static struct node *without_multiples(struct node *list, int k) {
    struct node **link = &list;
    while (*link) {
        if ((*link)->value % k == 0) {
            struct node *gone = *link;
            *link = gone->next;
            free(gone);
        } else {
            link = &(*link)->next;
        }
    }
    return list;
}

static int length(const struct node *list) {
    int n = 0;
    for (; list; list = list->next) n++;
    return n;
}

int main(void) {
    struct node *list = NULL;
    for (int i = 1; i <= 12; i++) list = push(list, i * i);
    print("built", list);
    list = reverse(list);
    print("reversed", list);
    list = without_multiples(list, 2);
    print("odd", list);
    for (int round = 0; round < 100; round++) {
        struct node *more = NULL;
        for (int i = 0; i < 50; i++) more = push(more, i);
        more = without_multiples(more, 1);
        if (more) printf("not empty\n");
    }
    printf("length %d\n", length(list));
    int *block = calloc(10, sizeof(int));
    int zeros = 0;
    for (int i = 0; i < 10; i++) zeros += block[i] == 0;
    block = realloc(block, 20 * sizeof(int));
    for (int i = 10; i < 20; i++) block[i] = i;
    printf("zeros %d, last %d\n", zeros, block[19]);
    free(block);
    return 0;
}
