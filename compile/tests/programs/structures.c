/* Structures: nested ones, arrays of them, assignment, passing and
   returning by value (of one, two and more words), pointers to them,
   unions, and initialisers with designators. */
#include <stdio.h>

struct point {
    int x, y;
};

struct rectangle {
    struct point corner[2];
    char name[8];
};

struct triple {
    int a, b, c;
};

struct one {
    int only;
};

union word {
    int whole;
    unsigned bits;
    struct point p;
};

static struct point add(struct point a, struct point b) {
    struct point r = {a.x + b.x, a.y + b.y};
    return r;
}

static struct triple rotate(struct triple t) {
    struct triple r;
    r.a = t.b;
    r.b = t.c;
    r.c = t.a;
    t.a = 99; /* the caller's copy stays as it was */
    return r;
}

static struct one twice(struct one o) {
    o.only *= 2;
    return o;
}

static int area(const struct rectangle *r) {
    return (r->corner[1].x - r->corner[0].x) * (r->corner[1].y - r->corner[0].y);
}

static void grow(struct rectangle *r, int by) {
    r->corner[1].x += by;
    r->corner[1].y += by;
}

struct rectangle shapes[3] = {
    {{{0, 0}, {2, 3}}, "small"},
    {.name = "named", .corner = {[1] = {5, 5}}},
    {{{1, 1}, {4, 5}}, "third"},
};

struct point origin;

int main(void) {
    struct point a = {1, 2}, b = {.y = 20, .x = 10};
    struct point c = add(a, b);
    printf("add: %d %d\n", c.x, c.y);
    struct triple t = {1, 2, 3};
    struct triple u = rotate(t);
    printf("rotate: %d %d %d, kept: %d %d %d\n", u.a, u.b, u.c, t.a, t.b, t.c);
    struct one o = {21};
    printf("twice: %d\n", twice(o).only);
    for (int i = 0; i < 3; i++) printf("%s: area %d\n", shapes[i].name, area(&shapes[i]));
    grow(&shapes[0], 2);
    printf("grown: %d\n", area(shapes));
    struct rectangle copy = shapes[2];
    copy.corner[0] = origin;
    printf("copy: %d, original: %d\n", area(&copy), area(&shapes[2]));
    shapes[1] = copy;
    printf("assigned: %s %d\n", shapes[1].name, area(&shapes[1]));
    union word w;
    w.whole = -1;
    printf("union: %u %d\n", w.bits, (int)sizeof(union word) == (int)sizeof(struct point));
    struct point *p = &c;
    p->x = 7;
    (*p).y = 8;
    printf("pointer: %d %d\n", c.x, c.y);
    struct {
        int count;
        struct point items[4];
    } bag = {2, {{1, 1}, {2, 2}}};
    bag.items[bag.count++] = c;
    int sum = 0;
    for (int i = 0; i < bag.count; i++) sum += bag.items[i].x + bag.items[i].y;
    printf("bag: %d items, sum %d\n", bag.count, sum);
    struct point pair[2] = {a, b};
    pair[0] = pair[1];
    printf("pair: %d %d\n", pair[0].x, pair[1].y);
    return 0;
}
