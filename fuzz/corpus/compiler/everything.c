#include <stdarg.h>
#include <stdlib.h>
typedef struct node { int v; struct node *next; } node;
enum colour { RED, GREEN = 5, BLUE };
union bits { float f; unsigned u; };
static int sum(int n, ...) { va_list ap; va_start(ap, n); int s = 0; while (n--) s += va_arg(ap, int); va_end(ap); return s; }
int table[] = {1, 2, 3}, *p = table + 1;
int main(void) {
    node *list = 0;
    for (int i = 0; i < 3; i++) { node *n = malloc(sizeof *n); n->v = i; n->next = list; list = n; }
    union bits b = {1.5f};
    switch (b.u >> 23) { case 128: return 1; default: break; }
    float f = b.f / 3.0f;
    unsigned u = (unsigned)f % 7u;
    goto done;
done:
    return sum(3, 1, 2, (int)u) + *p + BLUE + (list ? list->v : 0);
}
