// raytrace_reference [--size=WxH] [--flip-mul-bit=N] SCENE.bin
//
// The size is --size's, else that of the header scenepack --size wrote ahead
// of the scene, else 320 x 240. A size that raytrace.s has no room for gives
// the same one-line error comment as it writes, and status 1.
//
// The ray tracer of raytrace.s on the host: the same steps under the same
// names, every floating-point operation done by the processor's own unit
// (float_add, float_mul, float_inv, float_sqrt, the SIN and COS words) in the
// same order, so that the picture it writes to standard output equals the
// simulator's to the bit. Read it beside the assembly, step by step.
#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "scenepack/scene_header.h"
#include "simulate/core/host_float.h"
#include "simulate/fpu/float_unit.h"
#include "simulate/transcendental/cordic.h"
#include "simulate/transcendental/sin_cos_atan.h"

namespace {

using word = uint32_t;

// The constants of raytrace.s (its .float lines), as float words.
constexpr word sign_bit = 0x80000000;
constexpr word zero = 0x00000000;
constexpr word one = 0x40000000;           // 1.0
constexpr word two = 0x40800000;           // 2.0
constexpr word half = 0x3F800000;          // 0.5
constexpr word epsilon = 0x3B000000;       // 2^-10: nearer hits are the surface itself
constexpr word offset = 0x3B800000;        // 2^-9: secondary rays start this far off the surface
constexpr word far = 0x72000000;           // 2^100: farther than anything
constexpr word ambient = 0x3F000000;       // 0.25
constexpr word checker_bias = 0x45001000;  // 1024.5: keeps checker cells positive, faces mid-cell
constexpr word magic = 0x4BC00000;         // 1.5 * 2^23: a sum with it holds the integer part
constexpr word full_scale = 0x43FF0000;    // 255.0
constexpr word sky_base[3] = {0x3F800000, 0x3FA00000, 0x3FE00000};   // 0.5, 0.625, 0.875
constexpr word sky_slope[3] = {0xBF400000, 0xBF000000, 0x3E800000};  // -0.375, -0.25, 0.125

constexpr int max_objects = 64;
constexpr int max_draw = 256;
constexpr int max_and_words = 256;  // the AND groups' members, a -1 after each, a last -1
constexpr int max_depth = 3;        // reflections followed per pixel
constexpr int default_width = 320, default_height = 240;
// raytrace.s keeps a word a pixel from 0x10000 up to its stack's 4096 words
// below the top of memory.
constexpr int64_t max_pixels = 0x100000 - 0x1000 - 0x10000;

enum shape_code { sphere = 0, plane = 1, box = 2, shape_count = 3 };

// What the picture leaves out, each reported by a comment line of its header.
enum error_bit { and_items_left_out = 1, objects_beyond = 2, or_items_left_out = 4, unknown_shape = 8 };
constexpr const char* error_texts[] = {
    "# error 1: AND items that name no object, or past the list's 256 words, are left out\n",
    "# error 2: objects beyond the 64th are not drawn\n",
    "# error 3: OR items that name no object, or beyond the 256th, are left out\n",
    "# error 4: objects of no known shape are not drawn\n",
};

// One object as the renderer keeps it: the scene's fields, then what load
// prepares from them.
struct object {
    int32_t texture, shape, surface, rotated;
    word size[3], position[3], reflect, frequency, dark, colour[3], angle[3];
    word cos_x, sin_x, cos_y, sin_y, cos_z, sin_z;  // of the rotation angles
    word radius2, inverse_radius;                   // of a sphere
    bool member;                                    // of an AND group
};

struct scene {
    word camera[3], yaw, pitch, focal, light[3];
    std::vector<object> objects;
    std::vector<int> draw;                     // indices of the objects drawn alone, from the OR network
    std::vector<std::vector<int>> and_groups;  // each drawn as the intersection of its members
    word errors = 0;                           // error_bit
};

// What nearest_hit finds.
struct hit {
    int index;  // -1: nothing
    word t, normal[3];
};

scene the_scene;
word cos_yaw, sin_yaw, cos_pitch, sin_pitch;
word light_dir[3], brightness;
int flip_mul_bit = -1;  // a deliberate fault: this bit of every FMUL result inverted

word fmul(word a, word b) {
    word p = float_mul(a, b);
    return flip_mul_bit < 0 ? p : p ^ (word{1} << flip_mul_bit);
}
word fadd(word a, word b) { return float_add(a, b); }
word fsub(word a, word b) { return float_sub(a, b); }
bool fbl(word a, word b) { return float_word_less(a, b); }
word neg(word a) { return a ^ sign_bit; }

word dot(const word a[3], const word b[3]) {
    return fadd(fadd(fmul(a[0], b[0]), fmul(a[1], b[1])), fmul(a[2], b[2]));
}

// a, b = a cos - b sin, a sin + b cos
void rotate_pair(word& a, word& b, word c, word s) {
    word a2 = fsub(fmul(a, c), fmul(b, s));
    word b2 = fadd(fmul(a, s), fmul(b, c));
    a = a2;
    b = b2;
}

void normalise(word v[3]) {
    word k = float_inv(float_sqrt(dot(v, v)));
    for (int i = 0; i < 3; i++) v[i] = fmul(v[i], k);
}

// --- load_scene -------------------------------------------------------------

// The float word of a host single's bits: the exponent bias is one higher, so
// a normal number's exponent field grows by one; zeros, subnormals and the
// infinities and NaNs (exponent 255, which has no room above) become 0.
word to_word(word bits) {
    word exponent = bits & 0x7F800000;
    if (exponent == 0 || exponent == 0x7F800000) return zero;
    return bits + 0x00800000;
}

struct word_reader {
    FILE* in;
    const char* name;
    std::optional<word> pending = {};  // read with the size, not yet taken
    word next() {
        if (pending) {
            const word first = *pending;
            pending.reset();
            return first;
        }
        unsigned char b[4];
        if (std::fread(b, 1, 4, in) != 4) {
            std::fprintf(stderr, "raytrace_reference: %s ends inside the scene\n", name);
            std::exit(1);
        }
        return word{b[0]} | word{b[1]} << 8 | word{b[2]} << 16 | word{b[3]} << 24;
    }
    int32_t integer() { return static_cast<int32_t>(next()); }
    word real() { return to_word(next()); }
    void vector(word v[3]) {
        for (int i = 0; i < 3; i++) v[i] = real();
    }
};

void prepare_object(object& o) {
    if (o.rotated) {
        o.cos_x = cos_word(o.angle[0]), o.sin_x = sin_word(o.angle[0]);
        o.cos_y = cos_word(o.angle[1]), o.sin_y = sin_word(o.angle[1]);
        o.cos_z = cos_word(o.angle[2]), o.sin_z = sin_word(o.angle[2]);
    }
    if (o.shape == plane) normalise(o.size);
    if (o.shape == sphere) {
        o.radius2 = fmul(o.size[0], o.size[0]);
        o.inverse_radius = float_inv(o.size[0]);
    }
}

// A network: groups of integers, each ended by -1, then an empty group.
// Each item goes to `item`, the end of each group to `group_end`.
template <typename F, typename G>
void read_network(word_reader& in, F item, G group_end) {
    for (int32_t first; (first = in.integer()) != -1;) {
        for (int32_t i = first; i != -1; i = in.integer()) item(i);
        group_end();
    }
}

bool names_object(int32_t i) { return i >= 0 && i < static_cast<int32_t>(the_scene.objects.size()); }

void load_scene(word_reader& in) {
    scene& s = the_scene;
    in.vector(s.camera);
    s.yaw = in.real(), s.pitch = in.real(), s.focal = in.real();
    in.vector(s.light);
    for (int32_t texture; (texture = in.integer()) != -1;) {
        object o{};
        o.texture = texture;
        o.shape = in.integer(), o.surface = in.integer(), o.rotated = in.integer();
        in.vector(o.size);
        in.vector(o.position);
        o.reflect = in.real(), o.frequency = in.real(), o.dark = in.real();
        in.vector(o.colour);
        if (o.rotated) in.vector(o.angle);
        if (o.shape < 0 || o.shape >= shape_count) s.errors |= unknown_shape;
        prepare_object(o);
        if (s.objects.size() < max_objects)
            s.objects.push_back(o);
        else
            s.errors |= objects_beyond;
    }
    // The AND list's words: each member, a -1 after each group, a last -1.
    int and_words = 1;
    std::vector<int> group;
    read_network(
        in,
        [&](int32_t i) {
            if (names_object(i) && and_words + static_cast<int>(group.size()) + 2 <= max_and_words) {
                group.push_back(i);
                s.objects[i].member = true;
            } else {
                s.errors |= and_items_left_out;
            }
        },
        [&] {
            if (group.empty()) return;
            and_words += static_cast<int>(group.size()) + 1;
            s.and_groups.push_back(group);
            group.clear();
        });
    read_network(
        in,
        [&s](int32_t i) {
            if (names_object(i) && s.draw.size() < max_draw)
                s.draw.push_back(i);
            else
                s.errors |= or_items_left_out;
        },
        [] {});
    if (s.draw.empty())
        for (int i = 0; i < static_cast<int>(s.objects.size()); i++)
            if (!s.objects[i].member) s.draw.push_back(i);
}

// --- camera_setup, camera_ray -----------------------------------------------

void camera_setup() {
    cos_yaw = cos_word(the_scene.yaw), sin_yaw = sin_word(the_scene.yaw);
    cos_pitch = cos_word(the_scene.pitch), sin_pitch = sin_word(the_scene.pitch);
    for (int i = 0; i < 3; i++) light_dir[i] = the_scene.light[i];
    brightness = float_sqrt(dot(light_dir, light_dir));
    normalise(light_dir);
}

void camera_ray(word u, word v, word d[3]) {
    d[0] = u, d[1] = v, d[2] = the_scene.focal;
    rotate_pair(d[1], d[2], cos_pitch, sin_pitch);
    rotate_pair(d[2], d[0], cos_yaw, sin_yaw);
    normalise(d);
}

// --- rotation -----------------------------------------------------------------

void to_local(const object& o, word v[3]) {
    rotate_pair(v[0], v[1], o.cos_z, neg(o.sin_z));
    rotate_pair(v[2], v[0], o.cos_y, neg(o.sin_y));
    rotate_pair(v[1], v[2], o.cos_x, neg(o.sin_x));
}

void to_world(const object& o, word v[3]) {
    rotate_pair(v[1], v[2], o.cos_x, o.sin_x);
    rotate_pair(v[2], v[0], o.cos_y, o.sin_y);
    rotate_pair(v[0], v[1], o.cos_z, o.sin_z);
}

// --- intersections ------------------------------------------------------------
// In the object's frame: the ray from o in the unit direction d. An
// intersect_ routine gives t of the hit beyond epsilon, or 0, and the normal
// in n; a span_ routine the stretch of the ray inside the object, for the AND
// groups: where it enters, with the normal there, and where it leaves.

struct span {
    word entry, exit, normal[3];
};

bool sphere_roots(const object& ob, const word o[3], const word d[3], word& t0, word& t1) {
    word b = dot(o, d);
    word c = fsub(dot(o, o), ob.radius2);
    word disc = fsub(fmul(b, b), c);
    if (static_cast<int32_t>(disc) <= 0) return false;
    word root = float_sqrt(disc);
    word nb = neg(b);
    t0 = fsub(nb, root);
    t1 = fadd(nb, root);
    return true;
}

void sphere_normal(const object& ob, const word o[3], const word d[3], word t, word n[3]) {
    for (int i = 0; i < 3; i++) n[i] = fmul(fadd(o[i], fmul(t, d[i])), ob.inverse_radius);
}

word intersect_sphere(const object& ob, const word o[3], const word d[3], word n[3]) {
    word t, t1;
    if (!sphere_roots(ob, o, d, t, t1)) return zero;
    if (!fbl(epsilon, t)) {
        t = t1;
        if (!fbl(epsilon, t)) return zero;
    }
    sphere_normal(ob, o, d, t, n);
    return t;
}

bool span_sphere(const object& ob, const word o[3], const word d[3], span& s) {
    if (!sphere_roots(ob, o, d, s.entry, s.exit)) return false;
    sphere_normal(ob, o, d, s.entry, s.normal);
    return true;
}

// t where the ray crosses the plane, its direction's share of the normal not 0.
word plane_crossing(const object& ob, const word o[3], word denominator) {
    return neg(fmul(dot(o, ob.size), float_inv(denominator)));
}

word intersect_plane(const object& ob, const word o[3], const word d[3], word n[3]) {
    word denominator = dot(d, ob.size);
    if (denominator == zero) return zero;
    word t = plane_crossing(ob, o, denominator);
    if (!fbl(epsilon, t)) return zero;
    // The normal faces the ray.
    word flip = static_cast<int32_t>(denominator) < 0 ? 0 : sign_bit;
    for (int i = 0; i < 3; i++) n[i] = ob.size[i] ^ flip;
    return t;
}

// A plane's solid is the half of space behind its normal.
bool span_plane(const object& ob, const word o[3], const word d[3], span& s) {
    word denominator = dot(d, ob.size);
    s.entry = neg(far), s.exit = far;
    if (denominator == zero) return !fbl(zero, dot(o, ob.size));
    word t = plane_crossing(ob, o, denominator);
    if (static_cast<int32_t>(denominator) < 0) {
        s.entry = t;
        for (int i = 0; i < 3; i++) s.normal[i] = ob.size[i];
    } else {
        s.exit = t;
    }
    return true;
}

// The slabs of the three axes: near the largest entry, on `axis`, farthest
// the smallest exit; false if the ray runs outside a slab.
bool box_slabs(const object& ob, const word o[3], const word d[3], word& near, word& farthest, int& axis) {
    near = neg(far), farthest = far, axis = 0;
    for (int a = 0; a < 3; a++) {
        if (d[a] == zero) {
            if (fbl(ob.size[a], o[a] & ~sign_bit)) return false;
            continue;
        }
        word inverse = float_inv(d[a]);
        word t1 = fmul(fsub(neg(ob.size[a]), o[a]), inverse);
        word t2 = fmul(fsub(ob.size[a], o[a]), inverse);
        if (fbl(t2, t1)) std::swap(t1, t2);
        if (fbl(near, t1)) near = t1, axis = a;
        if (fbl(t2, farthest)) farthest = t2;
    }
    return true;
}

// The face of `axis` against the ray.
void box_normal(const word d[3], int axis, word n[3]) {
    n[0] = n[1] = n[2] = zero;
    n[axis] = one ^ (d[axis] & sign_bit) ^ sign_bit;
}

word intersect_box(const object& ob, const word o[3], const word d[3], word n[3]) {
    word near, farthest;
    int axis;
    if (!box_slabs(ob, o, d, near, farthest, axis)) return zero;
    if (fbl(farthest, near)) return zero;
    if (!fbl(epsilon, near)) return zero;
    box_normal(d, axis, n);
    return near;
}

bool span_box(const object& ob, const word o[3], const word d[3], span& s) {
    int axis;
    if (!box_slabs(ob, o, d, s.entry, s.exit, axis)) return false;
    box_normal(d, axis, s.normal);
    return true;
}

// --- nearest_hit ----------------------------------------------------------------

// The ray in the object's frame.
void enter_frame(const object& ob, const word origin[3], const word direction[3], word o[3], word d[3]) {
    for (int i = 0; i < 3; i++) o[i] = fsub(origin[i], ob.position[i]), d[i] = direction[i];
    if (ob.rotated) to_local(ob, o), to_local(ob, d);
}

// Where the ray enters the intersection of the group's members beyond
// epsilon: t and the member whose surface it is, with its normal in its own
// frame, or false. A member of no known shape leaves the group empty.
bool enter_group(const std::vector<int>& group, const word origin[3], const word direction[3], hit& h) {
    word entry = neg(far), exit = far;
    h.index = -1;
    for (int index : group) {
        const object& ob = the_scene.objects[index];
        word o[3], d[3];
        enter_frame(ob, origin, direction, o, d);
        span s;
        bool crossed = false;
        switch (ob.shape) {
            case sphere: crossed = span_sphere(ob, o, d, s); break;
            case plane: crossed = span_plane(ob, o, d, s); break;
            case box: crossed = span_box(ob, o, d, s); break;
        }
        if (!crossed) return false;
        if (fbl(entry, s.entry)) {
            entry = s.entry, h.index = index;
            for (int i = 0; i < 3; i++) h.normal[i] = s.normal[i];
        }
        if (fbl(s.exit, exit)) exit = s.exit;
    }
    h.t = entry;
    return fbl(entry, exit) && fbl(epsilon, entry);
}

hit nearest_hit(const word origin[3], const word direction[3]) {
    hit best{-1, far, {zero, zero, zero}};
    for (int index : the_scene.draw) {
        const object& ob = the_scene.objects[index];
        word o[3], d[3], n[3], t;
        enter_frame(ob, origin, direction, o, d);
        switch (ob.shape) {
            case sphere: t = intersect_sphere(ob, o, d, n); break;
            case plane: t = intersect_plane(ob, o, d, n); break;
            case box: t = intersect_box(ob, o, d, n); break;
            default: t = zero;
        }
        if (t == zero || !fbl(t, best.t)) continue;
        best.index = index, best.t = t;
        for (int i = 0; i < 3; i++) best.normal[i] = n[i];
    }
    for (const std::vector<int>& group : the_scene.and_groups) {
        hit h;
        if (enter_group(group, origin, direction, h) && fbl(h.t, best.t)) best = h;
    }
    return best;
}

// --- shade ----------------------------------------------------------------------

// Odd cells of the checker: the parity of the integer parts of the point's
// coordinates relative to the object, in cells of 1 / frequency.
bool checker(const object& ob, const word p[3]) {
    word parity = 0;
    for (int i = 0; i < 3; i++) {
        word q = fadd(fmul(fsub(p[i], ob.position[i]), ob.frequency), checker_bias);
        parity ^= fadd(q, magic);
    }
    return parity & 1;
}

void sky(const word d[3], word colour[3]) {
    for (int i = 0; i < 3; i++) colour[i] = fadd(sky_base[i], fmul(d[1], sky_slope[i]));
}

// The colour of the surface at p with normal n, lit by the light unless the
// way to it is blocked.
void shade(const object& ob, const word p[3], const word n[3], word colour[3]) {
    word base[3] = {ob.colour[0], ob.colour[1], ob.colour[2]};
    if (ob.texture == 1 && checker(ob, p))
        for (int i = 0; i < 3; i++) base[i] = fmul(base[i], ob.dark);
    if (ob.surface == 1) {
        for (int i = 0; i < 3; i++) colour[i] = base[i];
        return;
    }
    word lit = ambient;
    word nl = dot(n, light_dir);
    if (fbl(zero, nl)) {
        word q[3];
        for (int i = 0; i < 3; i++) q[i] = fadd(p[i], fmul(n[i], offset));
        if (nearest_hit(q, light_dir).index < 0) lit = fadd(ambient, fmul(brightness, nl));
    }
    for (int i = 0; i < 3; i++) colour[i] = fmul(base[i], lit);
}

// d = d - 2 (d . n) n
void reflect(word d[3], const word n[3]) {
    word dn = dot(d, n);
    word twice = fadd(dn, dn);
    for (int i = 0; i < 3; i++) d[i] = fsub(d[i], fmul(twice, n[i]));
}

// --- trace_pixel, record_pixel, write_header, write_pixels ------------------

void trace_pixel(word o[3], word d[3], word acc[3]) {
    acc[0] = acc[1] = acc[2] = zero;
    word weight = one;
    for (int depth = 0;; depth++) {
        hit h = nearest_hit(o, d);
        word local[3];
        if (h.index < 0) {
            sky(d, local);
            for (int i = 0; i < 3; i++) acc[i] = fadd(acc[i], fmul(weight, local[i]));
            return;
        }
        const object& ob = the_scene.objects[h.index];
        word p[3];
        for (int i = 0; i < 3; i++) p[i] = fadd(o[i], fmul(h.t, d[i]));
        if (ob.rotated) to_world(ob, h.normal);
        shade(ob, p, h.normal, local);
        if (ob.reflect == zero || depth == max_depth) {
            for (int i = 0; i < 3; i++) acc[i] = fadd(acc[i], fmul(weight, local[i]));
            return;
        }
        word k = fmul(weight, fsub(one, ob.reflect));
        for (int i = 0; i < 3; i++) acc[i] = fadd(acc[i], fmul(k, local[i]));
        weight = fmul(weight, ob.reflect);
        reflect(d, h.normal);
        for (int i = 0; i < 3; i++) o[i] = fadd(p[i], fmul(h.normal[i], offset));
    }
}

// A channel from 0 to 255: clamped to [0, 1], scaled, and its integer part
// taken from a sum with `magic`.
word channel_value(word c) {
    if (static_cast<int32_t>(c) <= 0) return 0;
    if (fbl(one, c)) c = one;
    return fadd(fmul(c, full_scale), magic) - magic;
}

// The picture so far: the channel values, and the checksum of the colour
// words (h = 33 h + word), which shows any bit of them in the header.
std::vector<word> pixels;
word checksum = 0;

void record_pixel(const word acc[3]) {
    for (int i = 0; i < 3; i++) {
        checksum = (checksum << 5) + checksum + acc[i];
        pixels.push_back(channel_value(acc[i]));
    }
}

void write_header(int width, int height) {
    std::printf("P3\n# colour checksum %08X\n", checksum);
    for (size_t i = 0; i < std::size(error_texts); i++)
        if (the_scene.errors >> i & 1) std::fputs(error_texts[i], stdout);
    std::printf("%d %d\n255\n", width, height);
}

void write_pixels() {
    for (size_t i = 0; i < pixels.size(); i += 3)
        std::printf("%u %u %u\n", pixels[i], pixels[i + 1], pixels[i + 2]);
}

// Every pixel, row by row from the top. The screen is 2 high at distance
// `focal`; the pixel centres are stepped from the sizes counted up in float
// words.
void render(int width, int height) {
    word wf = zero, hf = zero;
    for (int i = 0; i < width; i++) wf = fadd(wf, one);
    for (int i = 0; i < height; i++) hf = fadd(hf, one);
    word step = fmul(two, float_inv(hf));
    word half_step = fmul(step, half);
    word u0 = fmul(half_step, fsub(one, wf));
    word v = fmul(half_step, fsub(hf, one));
    for (int row = 0; row < height; row++, v = fsub(v, step)) {
        word u = u0;
        for (int column = 0; column < width; column++, u = fadd(u, step)) {
            word o[3] = {the_scene.camera[0], the_scene.camera[1], the_scene.camera[2]};
            word d[3], colour[3];
            camera_ray(u, v, d);
            trace_pixel(o, d, colour);
            record_pixel(colour);
        }
    }
}

[[noreturn]] void usage(int status) {
    std::fprintf(status ? stderr : stdout,
                 "usage: raytrace_reference [--size=WxH] [--flip-mul-bit=N] SCENE.bin\n"
                 "Renders a packed scene as raytrace.s does and writes the P3 picture to standard "
                 "output.\n"
                 "  --size=WxH         picture size (default %dx%d)\n"
                 "  --flip-mul-bit=N   invert bit N (0-31) of every FMUL result: a deliberate fault\n"
                 "  -h, --help         show this help\n",
                 default_width, default_height);
    std::exit(status);
}

// Why raytrace.s renders no picture of this size, or empty: its error
// comment's text.
std::string size_error(int32_t width, int32_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) return size + " is no picture size";
    if (int64_t{width} * height > max_pixels)
        return "a picture of " + size + " pixels does not fit in memory (at most " +
               std::to_string(max_pixels) + ")";
    return "";
}

bool parse_size(const char* text, int& width, int& height) {
    char* end;
    long w = std::strtol(text, &end, 10);
    if (end == text || *end != 'x') return false;
    const char* second = end + 1;
    long h = std::strtol(second, &end, 10);
    if (end == second || *end != '\0' || w < 1 || h < 1 || w > 4096 || h > 4096) return false;
    width = static_cast<int>(w), height = static_cast<int>(h);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    set_host_float_mode();
    cordic_init();
    int width = default_width, height = default_height;
    bool sized = false;
    static const option long_options[] = {{"size", required_argument, nullptr, 's'},
                                          {"flip-mul-bit", required_argument, nullptr, 'f'},
                                          {"help", no_argument, nullptr, 'h'},
                                          {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "h", long_options, nullptr)) != -1;) {
        if (c == 's' && !parse_size(optarg, width, height)) {
            std::fprintf(stderr, "raytrace_reference: bad size '%s' (WxH, 1 to 4096 each)\n", optarg);
            std::exit(1);
        } else if (c == 's') {
            sized = true;
        } else if (c == 'f') {
            char* end;
            long bit = std::strtol(optarg, &end, 10);
            if (end == optarg || *end != '\0' || bit < 0 || bit > 31) {
                std::fprintf(stderr, "raytrace_reference: bad bit '%s' (0 to 31)\n", optarg);
                std::exit(1);
            }
            flip_mul_bit = static_cast<int>(bit);
        } else if (c == 'h') {
            usage(0);
        } else if (c != 's') {
            usage(1);
        }
    }
    if (optind + 1 != argc) usage(1);
    FILE* in = std::fopen(argv[optind], "rb");
    if (!in) {
        std::fprintf(stderr, "raytrace_reference: cannot open %s: %s\n", argv[optind], std::strerror(errno));
        std::exit(1);
    }
    word_reader reader{in, argv[optind]};
    // scenepack --size's header, as read_size reads it.
    const word first = reader.next();
    if (first == scene_size_magic) {
        const int32_t header_width = reader.integer(), header_height = reader.integer();
        if (!sized) width = header_width, height = header_height;
        reader.pending = reader.next();
    } else {
        reader.pending = first;
    }
    if (const std::string error = size_error(width, height); !error.empty()) {
        std::printf("# error: %s\n", error.c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "raytrace_reference: %s\n", error.c_str());
        return 1;
    }
    load_scene(reader);
    std::fclose(in);
    camera_setup();
    render(width, height);
    write_header(width, height);
    write_pixels();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "raytrace_reference: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
