/* The ray tracer of raytrace.s in C, compiled by compile: the same
   algorithm as raytrace_reference (reference.cpp), step by step and every
   float operation in the same order, so that the pictures are equal to the
   bit. It reads a scene packed by scenepack through getchar (GET) and
   writes the picture, a plain PPM (P3), through putchar (PUT). README.md
   gives the scene's fields and the picture's format. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#define MAX_OBJECTS 64
#define MAX_DRAW 256
#define MAX_AND_WORDS 256 /* the AND groups' members, a -1 after each, a last -1 */
#define MAX_DEPTH 3       /* reflections followed per pixel */
#define SIZE_MAGIC 0x7FC5495A
#define DEFAULT_WIDTH 320
#define DEFAULT_HEIGHT 240
/* As raytrace.s: a word a pixel, up to what it has room for. */
#define MAX_PIXELS (0x100000 - 0x1000 - 0x10000)

enum { SPHERE, PLANE, BOX, SHAPE_COUNT };
enum { AND_ITEMS_LEFT_OUT = 1, OBJECTS_BEYOND = 2, OR_ITEMS_LEFT_OUT = 4, UNKNOWN_SHAPE = 8 };

static const char* const error_texts[] = {
    "# error 1: AND items that name no object, or past the list's 256 words, are left out\n",
    "# error 2: objects beyond the 64th are not drawn\n",
    "# error 3: OR items that name no object, or beyond the 256th, are left out\n",
    "# error 4: objects of no known shape are not drawn\n",
};

/* The constants, all exact in the float word. */
#define EPSILON 0.0009765625f                  /* 2^-10: nearer hits are the surface itself */
#define OFFSET 0.001953125f                    /* 2^-9: secondary rays start this far off the surface */
#define FAR 1267650600228229401496703205376.0f /* 2^100: farther than anything */
#define AMBIENT 0.25f
#define CHECKER_BIAS 1024.5f /* keeps checker cells positive, faces mid-cell */
#define MAGIC 12582912.0f    /* 1.5 * 2^23: a sum with it holds the integer part */
#define FULL_SCALE 255.0f

struct vec {
    float x, y, z;
};

struct object {
    int texture, shape, surface, rotated;
    struct vec size, position;
    float reflect, frequency, dark;
    struct vec colour, angle;
    float cos_x, sin_x, cos_y, sin_y, cos_z, sin_z; /* of the rotation angles */
    float radius2, inverse_radius;                  /* of a sphere */
    int member;                                     /* of an AND group */
};

/* What nearest_hit finds. */
struct hit {
    int index; /* -1: nothing */
    float t;
    struct vec normal;
};

/* The stretch of a ray inside an object: where it enters, with the normal
   there, and where it leaves. */
struct span {
    float entry, exit;
    struct vec normal;
};

static struct object objects[MAX_OBJECTS];
static int object_count;
static int draw[MAX_DRAW]; /* the objects drawn alone */
static int draw_count;
static int and_list[MAX_AND_WORDS]; /* each group's members and a -1, then a last -1 */
static unsigned errors;

static struct vec camera, light;
static float yaw, pitch, focal;
static float cos_yaw, sin_yaw, cos_pitch, sin_pitch;
static struct vec light_dir;
static float brightness;

static int width = DEFAULT_WIDTH, height = DEFAULT_HEIGHT;
static unsigned* pixels; /* red, green and blue in bits 23..16, 15..8, 7..0 */
static unsigned checksum;

/* The 32 bits of a float word as an integer, and back. */
static int bits(float f) {
    union {
        float f;
        int i;
    } u;
    u.f = f;
    return u.i;
}

static float word_float(unsigned w) {
    union {
        unsigned w;
        float f;
    } u;
    u.w = w;
    return u.f;
}

static float dot(const struct vec* a, const struct vec* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

/* a, b = a cos - b sin, a sin + b cos */
static void rotate_pair(float* a, float* b, float c, float s) {
    float a2 = *a * c - *b * s;
    float b2 = *a * s + *b * c;
    *a = a2;
    *b = b2;
}

static void normalise(struct vec* v) {
    float k = 1.0f / sqrtf(dot(v, v));
    v->x = v->x * k;
    v->y = v->y * k;
    v->z = v->z * k;
}

/* --- load_scene ------------------------------------------------------------ */

static int pending_word, has_pending_word;

/* The next word of read_file, least significant byte first. */
static unsigned read_word(void) {
    if (has_pending_word) {
        has_pending_word = 0;
        return pending_word;
    }
    unsigned w = getchar();
    w |= (unsigned)getchar() << 8;
    w |= (unsigned)getchar() << 16;
    w |= (unsigned)getchar() << 24;
    return w;
}

static int read_integer(void) { return (int)read_word(); }

/* The float word of a host single's bits: the exponent bias is one higher,
   so a normal number's exponent field grows by one; zeros, subnormals, the
   infinities and NaNs become 0. */
static float read_real(void) {
    unsigned w = read_word();
    unsigned exponent = w & 0x7F800000;
    if (exponent == 0 || exponent == 0x7F800000) return 0.0f;
    return word_float(w + 0x00800000);
}

static void read_vector(struct vec* v) {
    v->x = read_real();
    v->y = read_real();
    v->z = read_real();
}

static void prepare_object(struct object* o) {
    if (o->rotated) {
        o->cos_x = cosf(o->angle.x), o->sin_x = sinf(o->angle.x);
        o->cos_y = cosf(o->angle.y), o->sin_y = sinf(o->angle.y);
        o->cos_z = cosf(o->angle.z), o->sin_z = sinf(o->angle.z);
    }
    if (o->shape == PLANE) normalise(&o->size);
    if (o->shape == SPHERE) {
        o->radius2 = o->size.x * o->size.x;
        o->inverse_radius = 1.0f / o->size.x;
    }
}

static int names_object(int i) { return i >= 0 && i < object_count; }

static void load_scene(void) {
    read_vector(&camera);
    yaw = read_real(), pitch = read_real(), focal = read_real();
    read_vector(&light);
    for (int texture; (texture = read_integer()) != -1;) {
        struct object o = {0};
        o.texture = texture;
        o.shape = read_integer(), o.surface = read_integer(), o.rotated = read_integer();
        read_vector(&o.size);
        read_vector(&o.position);
        o.reflect = read_real(), o.frequency = read_real(), o.dark = read_real();
        read_vector(&o.colour);
        if (o.rotated) read_vector(&o.angle);
        if (o.shape < 0 || o.shape >= SHAPE_COUNT) errors |= UNKNOWN_SHAPE;
        prepare_object(&o);
        if (object_count < MAX_OBJECTS)
            objects[object_count++] = o;
        else
            errors |= OBJECTS_BEYOND;
    }
    /* The AND network: groups of items, each ended by -1, then an empty group. */
    int and_length = 0;
    for (int first; (first = read_integer()) != -1;) {
        int group = 0;
        for (int i = first; i != -1; i = read_integer()) {
            if (names_object(i) && and_length + 1 + group + 2 <= MAX_AND_WORDS) {
                and_list[and_length + group++] = i;
                objects[i].member = 1;
            } else {
                errors |= AND_ITEMS_LEFT_OUT;
            }
        }
        if (group) {
            and_list[and_length + group] = -1;
            and_length += group + 1;
        }
    }
    and_list[and_length] = -1;
    for (int first; (first = read_integer()) != -1;) {
        for (int i = first; i != -1; i = read_integer()) {
            if (names_object(i) && draw_count < MAX_DRAW)
                draw[draw_count++] = i;
            else
                errors |= OR_ITEMS_LEFT_OUT;
        }
    }
    if (draw_count == 0)
        for (int i = 0; i < object_count; i++)
            if (!objects[i].member) draw[draw_count++] = i;
}

/* --- camera_setup, camera_ray ---------------------------------------------- */

static void camera_setup(void) {
    cos_yaw = cosf(yaw), sin_yaw = sinf(yaw);
    cos_pitch = cosf(pitch), sin_pitch = sinf(pitch);
    light_dir = light;
    brightness = sqrtf(dot(&light_dir, &light_dir));
    normalise(&light_dir);
}

static void camera_ray(float u, float v, struct vec* d) {
    d->x = u, d->y = v, d->z = focal;
    rotate_pair(&d->y, &d->z, cos_pitch, sin_pitch);
    rotate_pair(&d->z, &d->x, cos_yaw, sin_yaw);
    normalise(d);
}

/* --- rotation -------------------------------------------------------------- */

static void to_local(const struct object* o, struct vec* v) {
    rotate_pair(&v->x, &v->y, o->cos_z, -o->sin_z);
    rotate_pair(&v->z, &v->x, o->cos_y, -o->sin_y);
    rotate_pair(&v->y, &v->z, o->cos_x, -o->sin_x);
}

static void to_world(const struct object* o, struct vec* v) {
    rotate_pair(&v->y, &v->z, o->cos_x, o->sin_x);
    rotate_pair(&v->z, &v->x, o->cos_y, o->sin_y);
    rotate_pair(&v->x, &v->y, o->cos_z, o->sin_z);
}

/* --- intersections --------------------------------------------------------
   In the object's frame: the ray from o in the unit direction d. An
   intersect_ function gives t of the hit beyond EPSILON, or 0, and the
   normal in n; a span_ function the stretch of the ray inside the object,
   for the AND groups. */

static int sphere_roots(const struct object* ob, const struct vec* o, const struct vec* d, float* t0,
                        float* t1) {
    float b = dot(o, d);
    float c = dot(o, o) - ob->radius2;
    float disc = b * b - c;
    if (bits(disc) <= 0) return 0;
    float root = sqrtf(disc);
    float nb = -b;
    *t0 = nb - root;
    *t1 = nb + root;
    return 1;
}

static void sphere_normal(const struct object* ob, const struct vec* o, const struct vec* d, float t,
                          struct vec* n) {
    n->x = (o->x + t * d->x) * ob->inverse_radius;
    n->y = (o->y + t * d->y) * ob->inverse_radius;
    n->z = (o->z + t * d->z) * ob->inverse_radius;
}

static float intersect_sphere(const struct object* ob, const struct vec* o, const struct vec* d,
                              struct vec* n) {
    float t, t1;
    if (!sphere_roots(ob, o, d, &t, &t1)) return 0.0f;
    if (!(EPSILON < t)) {
        t = t1;
        if (!(EPSILON < t)) return 0.0f;
    }
    sphere_normal(ob, o, d, t, n);
    return t;
}

static int span_sphere(const struct object* ob, const struct vec* o, const struct vec* d, struct span* s) {
    if (!sphere_roots(ob, o, d, &s->entry, &s->exit)) return 0;
    sphere_normal(ob, o, d, s->entry, &s->normal);
    return 1;
}

/* t where the ray crosses the plane, its direction's share of the normal not 0. */
static float plane_crossing(const struct object* ob, const struct vec* o, float denominator) {
    return -(dot(o, &ob->size) * (1.0f / denominator));
}

static float intersect_plane(const struct object* ob, const struct vec* o, const struct vec* d,
                             struct vec* n) {
    float denominator = dot(d, &ob->size);
    if (denominator == 0.0f) return 0.0f;
    float t = plane_crossing(ob, o, denominator);
    if (!(EPSILON < t)) return 0.0f;
    /* The normal faces the ray. */
    if (denominator < 0.0f) {
        *n = ob->size;
    } else {
        n->x = -ob->size.x;
        n->y = -ob->size.y;
        n->z = -ob->size.z;
    }
    return t;
}

/* A plane's solid is the half of space behind its normal. */
static int span_plane(const struct object* ob, const struct vec* o, const struct vec* d, struct span* s) {
    float denominator = dot(d, &ob->size);
    s->entry = -FAR, s->exit = FAR;
    if (denominator == 0.0f) return !(0.0f < dot(o, &ob->size));
    float t = plane_crossing(ob, o, denominator);
    if (denominator < 0.0f) {
        s->entry = t;
        s->normal = ob->size;
    } else {
        s->exit = t;
    }
    return 1;
}

/* One axis of a box: the slab between -size and size. False when the ray
   runs outside it. */
static int slab(float size, float o, float d, int a, float* near, float* farthest, int* axis) {
    if (d == 0.0f) return !(size < fabsf(o));
    float inverse = 1.0f / d;
    float t1 = (-size - o) * inverse;
    float t2 = (size - o) * inverse;
    if (t2 < t1) {
        float t = t1;
        t1 = t2;
        t2 = t;
    }
    if (*near < t1) *near = t1, *axis = a;
    if (t2 < *farthest) *farthest = t2;
    return 1;
}

/* The slabs of the three axes: near the largest entry, on `axis`, farthest
   the smallest exit. */
static int box_slabs(const struct object* ob, const struct vec* o, const struct vec* d, float* near,
                     float* farthest, int* axis) {
    *near = -FAR, *farthest = FAR, *axis = 0;
    return slab(ob->size.x, o->x, d->x, 0, near, farthest, axis) &&
           slab(ob->size.y, o->y, d->y, 1, near, farthest, axis) &&
           slab(ob->size.z, o->z, d->z, 2, near, farthest, axis);
}

/* The face of `axis` against the ray. */
static void box_normal(const struct vec* d, int axis, struct vec* n) {
    n->x = n->y = n->z = 0.0f;
    if (axis == 0)
        n->x = d->x < 0.0f ? 1.0f : -1.0f;
    else if (axis == 1)
        n->y = d->y < 0.0f ? 1.0f : -1.0f;
    else
        n->z = d->z < 0.0f ? 1.0f : -1.0f;
}

static float intersect_box(const struct object* ob, const struct vec* o, const struct vec* d, struct vec* n) {
    float near, farthest;
    int axis;
    if (!box_slabs(ob, o, d, &near, &farthest, &axis)) return 0.0f;
    if (farthest < near) return 0.0f;
    if (!(EPSILON < near)) return 0.0f;
    box_normal(d, axis, n);
    return near;
}

static int span_box(const struct object* ob, const struct vec* o, const struct vec* d, struct span* s) {
    int axis;
    if (!box_slabs(ob, o, d, &s->entry, &s->exit, &axis)) return 0;
    box_normal(d, axis, &s->normal);
    return 1;
}

/* --- nearest_hit ----------------------------------------------------------- */

/* The ray in the object's frame. */
static void enter_frame(const struct object* ob, const struct vec* origin, const struct vec* direction,
                        struct vec* o, struct vec* d) {
    o->x = origin->x - ob->position.x;
    o->y = origin->y - ob->position.y;
    o->z = origin->z - ob->position.z;
    *d = *direction;
    if (ob->rotated) to_local(ob, o), to_local(ob, d);
}

/* Where the ray enters the intersection of the group's members beyond
   EPSILON: t and the member whose surface it is, with its normal in its
   own frame, or false. A member of no known shape leaves the group empty. */
static int enter_group(const int* group, const struct vec* origin, const struct vec* direction,
                       struct hit* h) {
    float entry = -FAR, exit = FAR;
    h->index = -1;
    for (; *group != -1; group++) {
        const struct object* ob = &objects[*group];
        struct vec o, d;
        enter_frame(ob, origin, direction, &o, &d);
        struct span s;
        int crossed = 0;
        switch (ob->shape) {
            case SPHERE: crossed = span_sphere(ob, &o, &d, &s); break;
            case PLANE: crossed = span_plane(ob, &o, &d, &s); break;
            case BOX: crossed = span_box(ob, &o, &d, &s); break;
        }
        if (!crossed) return 0;
        if (entry < s.entry) {
            entry = s.entry, h->index = *group;
            h->normal = s.normal;
        }
        if (s.exit < exit) exit = s.exit;
    }
    h->t = entry;
    return entry < exit && EPSILON < entry;
}

static void nearest_hit(const struct vec* origin, const struct vec* direction, struct hit* best) {
    best->index = -1;
    best->t = FAR;
    best->normal.x = best->normal.y = best->normal.z = 0.0f;
    for (int k = 0; k < draw_count; k++) {
        int index = draw[k];
        const struct object* ob = &objects[index];
        struct vec o, d, n;
        float t;
        enter_frame(ob, origin, direction, &o, &d);
        switch (ob->shape) {
            case SPHERE: t = intersect_sphere(ob, &o, &d, &n); break;
            case PLANE: t = intersect_plane(ob, &o, &d, &n); break;
            case BOX: t = intersect_box(ob, &o, &d, &n); break;
            default: t = 0.0f;
        }
        if (t == 0.0f || !(t < best->t)) continue;
        best->index = index, best->t = t;
        best->normal = n;
    }
    for (const int* group = and_list; *group != -1;) {
        struct hit h;
        if (enter_group(group, origin, direction, &h) && h.t < best->t) *best = h;
        while (*group != -1) group++;
        group++;
    }
}

/* --- shade ----------------------------------------------------------------- */

/* Odd cells of the checker: the parity of the integer parts of the point's
   coordinates relative to the object, in cells of 1 / frequency. */
static int checker(const struct object* ob, const struct vec* p) {
    int parity = bits((p->x - ob->position.x) * ob->frequency + CHECKER_BIAS + MAGIC);
    parity ^= bits((p->y - ob->position.y) * ob->frequency + CHECKER_BIAS + MAGIC);
    parity ^= bits((p->z - ob->position.z) * ob->frequency + CHECKER_BIAS + MAGIC);
    return parity & 1;
}

static void sky(const struct vec* d, struct vec* colour) {
    colour->x = 0.5f + d->y * -0.375f;
    colour->y = 0.625f + d->y * -0.25f;
    colour->z = 0.875f + d->y * 0.125f;
}

/* The colour of the surface at p with normal n, lit by the light unless
   the way to it is blocked. */
static void shade(const struct object* ob, const struct vec* p, const struct vec* n, struct vec* colour) {
    struct vec base = ob->colour;
    if (ob->texture == 1 && checker(ob, p)) {
        base.x = base.x * ob->dark;
        base.y = base.y * ob->dark;
        base.z = base.z * ob->dark;
    }
    if (ob->surface == 1) {
        *colour = base;
        return;
    }
    float lit = AMBIENT;
    float nl = dot(n, &light_dir);
    if (0.0f < nl) {
        struct vec q;
        q.x = p->x + n->x * OFFSET;
        q.y = p->y + n->y * OFFSET;
        q.z = p->z + n->z * OFFSET;
        struct hit h;
        nearest_hit(&q, &light_dir, &h);
        if (h.index < 0) lit = AMBIENT + brightness * nl;
    }
    colour->x = base.x * lit;
    colour->y = base.y * lit;
    colour->z = base.z * lit;
}

/* d = d - 2 (d . n) n */
static void reflect(struct vec* d, const struct vec* n) {
    float dn = dot(d, n);
    float twice = dn + dn;
    d->x = d->x - twice * n->x;
    d->y = d->y - twice * n->y;
    d->z = d->z - twice * n->z;
}

/* --- trace_pixel, record_pixel, the picture ------------------------------- */

static void trace_pixel(struct vec* o, struct vec* d, struct vec* acc) {
    acc->x = acc->y = acc->z = 0.0f;
    float weight = 1.0f;
    for (int depth = 0;; depth++) {
        struct hit h;
        nearest_hit(o, d, &h);
        struct vec local;
        if (h.index < 0) {
            sky(d, &local);
            acc->x = acc->x + weight * local.x;
            acc->y = acc->y + weight * local.y;
            acc->z = acc->z + weight * local.z;
            return;
        }
        const struct object* ob = &objects[h.index];
        struct vec p;
        p.x = o->x + h.t * d->x;
        p.y = o->y + h.t * d->y;
        p.z = o->z + h.t * d->z;
        if (ob->rotated) to_world(ob, &h.normal);
        shade(ob, &p, &h.normal, &local);
        if (ob->reflect == 0.0f || depth == MAX_DEPTH) {
            acc->x = acc->x + weight * local.x;
            acc->y = acc->y + weight * local.y;
            acc->z = acc->z + weight * local.z;
            return;
        }
        float k = weight * (1.0f - ob->reflect);
        acc->x = acc->x + k * local.x;
        acc->y = acc->y + k * local.y;
        acc->z = acc->z + k * local.z;
        weight = weight * ob->reflect;
        reflect(d, &h.normal);
        o->x = p.x + h.normal.x * OFFSET;
        o->y = p.y + h.normal.y * OFFSET;
        o->z = p.z + h.normal.z * OFFSET;
    }
}

/* A channel from 0 to 255: clamped to [0, 1], scaled, and its integer part
   taken from a sum with MAGIC. */
static unsigned channel_value(float c) {
    if (bits(c) <= 0) return 0;
    if (1.0f < c) c = 1.0f;
    return bits(c * FULL_SCALE + MAGIC) - bits(MAGIC);
}

/* The checksum of the colour words (h = 33 h + word), which shows any bit
   of them in the header, and the pixel's channels into the buffer. */
static void record_pixel(const struct vec* acc, unsigned* pixel) {
    checksum = (checksum << 5) + checksum + bits(acc->x);
    checksum = (checksum << 5) + checksum + bits(acc->y);
    checksum = (checksum << 5) + checksum + bits(acc->z);
    *pixel = channel_value(acc->x) << 16 | channel_value(acc->y) << 8 | channel_value(acc->z);
}

/* Every pixel, row by row from the top. The screen is 2 high at distance
   `focal`; the pixel centres are stepped from the sizes counted up in float
   words. */
static void render(void) {
    float wf = 0.0f, hf = 0.0f;
    for (int i = 0; i < width; i++) wf = wf + 1.0f;
    for (int i = 0; i < height; i++) hf = hf + 1.0f;
    float step = 2.0f * (1.0f / hf);
    float half_step = step * 0.5f;
    float u0 = half_step * (1.0f - wf);
    float v = half_step * (hf - 1.0f);
    unsigned* pixel = pixels;
    for (int row = 0; row < height; row++, v = v - step) {
        float u = u0;
        for (int column = 0; column < width; column++, u = u + step) {
            struct vec o = camera, d, colour;
            camera_ray(u, v, &d);
            trace_pixel(&o, &d, &colour);
            record_pixel(&colour, pixel++);
        }
    }
}

/* A channel's value, 0 to 255, in decimal, then `after`: its digits by
   subtraction, which costs less than a division here. */
static void write_channel(unsigned c, int after) {
    if (c >= 10) {
        if (c >= 100) {
            int hundreds = '0';
            while (c >= 100) c -= 100, hundreds++;
            putchar(hundreds);
        }
        int tens = '0';
        while (c >= 10) c -= 10, tens++;
        putchar(tens);
    }
    putchar('0' + c);
    putchar(after);
}

static void write_picture(void) {
    printf("P3\n# colour checksum %08X\n", checksum);
    for (int i = 0; i < 4; i++)
        if (errors >> i & 1) printf("%s", error_texts[i]);
    printf("%d %d\n255\n", width, height);
    for (unsigned *pixel = pixels, *end = pixels + width * height; pixel < end; pixel++) {
        write_channel(*pixel >> 16, ' ');
        write_channel(*pixel >> 8 & 255, ' ');
        write_channel(*pixel & 255, '\n');
    }
}

/* The size of scenepack --size's header, if the scene has one, and whether
   the picture has room; else the error comment that is the whole picture. */
static int read_size(void) {
    unsigned first = read_word();
    if (first == SIZE_MAGIC) {
        width = read_integer();
        height = read_integer();
        first = read_word();
    }
    pending_word = first, has_pending_word = 1;
    if (width < 1 || height < 1) {
        printf("# error: %d x %d is no picture size\n", width, height);
        return 0;
    }
    if (MAX_PIXELS / width < height || !(pixels = malloc(width * height))) {
        printf("# error: a picture of %d x %d pixels does not fit in memory (at most %d)\n", width, height,
               MAX_PIXELS);
        return 0;
    }
    return 1;
}

int main(void) {
    if (!read_size()) return 1;
    load_scene();
    camera_setup();
    render();
    write_picture();
    return 0;
}
