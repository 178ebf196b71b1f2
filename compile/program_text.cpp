// The program's assembly text.
#include "compile/program_text.h"

#include <algorithm>
#include <map>

#include "compile/constant_address.h"
#include "compile/control_flow.h"
#include "compile/emit_assembly.h"
#include "compile/inlining.h"
#include "compile/lowering.h"
#include "compile/register_allocation.h"
#include "isa/float_decimal.h"

namespace {

// What word 0 holds: a branch past the low data to the start-up code.
constexpr int64_t first_data_address = 1;

// Where the objects below 32,768 go, which code reaches by an immediate.
class low_data {
public:
    explicit low_data(int64_t next) : next_(next) {}
    // Places `words` words below 32,768 if they fit there: their address, or -1.
    int64_t place(int64_t words) {
        if (next_ + words > 32768) return -1;
        int64_t at = next_;
        next_ += words;
        return at;
    }

private:
    int64_t next_;
};

const char start_up[] =
    "\n; The start: the stack at the top of memory, the end of the frame chain,\n"
    "; main; then the end of the run, main's value (or exit's argument) in a1.\n"
    "__start:\n"
    "        LI    sp, STACK_TOP\n"
    "        MOV   fp, zero\n"
    "        CALL  main\n"
    "exit:   HALT\n"
    "; A call through a function pointer: CALL __call_t22 with the address in t22.\n"
    "__call_t22:\n"
    "        JR    t22, 0\n";

// The same for code too long for JAL's reach: every call goes through t22.
const char far_start_up[] =
    "\n; The start: the stack at the top of memory, the end of the frame chain,\n"
    "; main; then the end of the run, main's value (or exit's argument) in a1.\n"
    "__start:\n"
    "        LI    sp, STACK_TOP\n"
    "        MOV   fp, zero\n"
    "        LI    t22, main\n"
    "        CALL  __call_t22\n"
    "exit:   HALT\n"
    "; A call through a function pointer, and every call of code this long:\n"
    "; CALL __call_t22 with the address in t22.\n"
    "__call_t22:\n"
    "        JR    t22, 0\n";

std::string escaped_string(const std::vector<uint32_t>& chars) {
    std::string s = "\"";
    for (uint32_t c : chars) {
        switch (c) {
            case '\n': s += "\\n"; break;
            case '\t': s += "\\t"; break;
            case '\r': s += "\\r"; break;
            case '"': s += "\\\""; break;
            case '\\': s += "\\\\"; break;
            default:
                if (c >= 32 && c < 127) {
                    s += static_cast<char>(c);
                } else {
                    const char* hex = "0123456789ABCDEF";
                    s += "\\x";
                    s += hex[(c >> 4) & 15];
                    s += hex[c & 15];
                }
        }
    }
    return s + "\"";
}

std::string word_text(const expression& e, bool& is_float) {
    is_float = false;
    if (e.kind == expression_kind::float_constant) {
        std::optional<std::string> decimal = decimal_of_float_word(static_cast<uint32_t>(e.value));
        if (decimal) {
            is_float = true;
            return *decimal;
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(e.value));
        return hex;
    }
    if (e.kind == expression_kind::integer_constant) return std::to_string(e.value);
    address_value a;
    if (!address_constant(e, a)) return "0";
    if (!a.target) return std::to_string(static_cast<int32_t>(a.offset));
    return a.target->label + (a.offset > 0   ? "+" + std::to_string(a.offset)
                              : a.offset < 0 ? std::to_string(a.offset)
                                             : "");
}

// An object's words as directives: strings as .asciz, runs of zeros as
// .space, the rest as .word or .float.
std::string object_text(const symbol* s) {
    const int64_t size = size_of(s->object_type);
    std::vector<const expression*> words(static_cast<size_t>(size), nullptr);
    for (const initial_word& w : s->initial)
        if (w.offset >= 0 && w.offset < size) words[static_cast<size_t>(w.offset)] = w.value.get();
    std::string text = s->label + ":\n";
    // A string: characters from 1 to 255, then a 0 at the end.
    bool string = size > 0 && is_array(s->object_type) && is_integer(s->object_type->target) &&
                  s->object_type->target->rank == integer_rank::character;
    std::vector<uint32_t> chars;
    for (int64_t i = 0; string && i < size; ++i) {
        const expression* e = words[static_cast<size_t>(i)];
        int64_t v = e && e->kind == expression_kind::integer_constant ? e->value : i + 1 == size ? 0 : -1;
        bool last = i + 1 == size;
        string = last ? v == 0 : v >= 1 && v <= 255;
        if (!last) chars.push_back(static_cast<uint32_t>(v));
    }
    if (string) return text + "        .asciz " + escaped_string(chars) + "\n";
    for (int64_t i = 0; i < size;) {
        if (!words[static_cast<size_t>(i)] ||
            (words[static_cast<size_t>(i)]->kind == expression_kind::integer_constant &&
             words[static_cast<size_t>(i)]->value == 0)) {
            int64_t run = i;
            while (run < size &&
                   (!words[static_cast<size_t>(run)] ||
                    (words[static_cast<size_t>(run)]->kind == expression_kind::integer_constant &&
                     words[static_cast<size_t>(run)]->value == 0)))
                ++run;
            text += "        .space " + std::to_string(run - i) + "\n";
            i = run;
            continue;
        }
        bool is_float = false;
        std::string first = word_text(*words[static_cast<size_t>(i)], is_float);
        std::string line = std::string(is_float ? ".float " : ".word ") + first;
        int n = 1;
        for (++i; i < size && n < 8 && words[static_cast<size_t>(i)]; ++i, ++n) {
            const expression* e = words[static_cast<size_t>(i)];
            if (e->kind == expression_kind::integer_constant && e->value == 0) break;
            bool next_float = false;
            std::string next = word_text(*e, next_float);
            if (next_float != is_float) break;
            line += ", " + next;
        }
        text += "        " + line + "\n";
    }
    return text;
}

}  // namespace

const std::set<std::string>& start_up_labels() {
    static const std::set<std::string> labels = {"__start", "exit", "__call_t22", "__heap_start"};
    return labels;
}

std::string program_assembly(const linked_program& program, const source_texts& files,
                             const std::set<std::string>& builtins, int64_t library_words) {
    // The data that fits below 32,768 goes first, smallest objects first, so
    // that as many as possible are reached by an immediate.
    std::vector<symbol*> objects = program.objects;
    std::stable_sort(objects.begin(), objects.end(), [](const symbol* a, const symbol* b) {
        return size_of(a->object_type) < size_of(b->object_type);
    });
    low_data data(first_data_address);
    std::map<const symbol*, int64_t> low;
    std::vector<symbol*> high;
    for (symbol* o : objects) {
        int64_t at = data.place(size_of(o->object_type));
        if (at >= 0)
            low[o] = at;
        else
            high.push_back(o);
    }
    program_facts facts;
    facts.files = &files;
    facts.low_address = [&low](const symbol* s, int64_t& address) {
        auto it = low.find(s);
        if (it == low.end()) return false;
        address = it->second;
        return true;
    };
    facts.is_builtin = [&builtins](const std::string& name) { return builtins.count(name) > 0; };

    std::vector<function_code> functions;
    std::map<std::string, std::string> headings;
    for (const function_definition* f : program.functions) {
        functions.push_back(lower_function(*f, facts));
        simplify_control_flow(functions.back());
        headings[f->function->label] = declaration_text(f->function->object_type, f->function->name);
    }
    inline_small_functions(functions);
    // Functions that data points to stay, whether the code calls them or not.
    std::set<std::string> data_labels;
    for (const symbol* o : program.objects)
        for (const initial_word& w : o->initial) {
            address_value a;
            if (address_constant(*w.value, a) && a.target) data_labels.insert(a.target->label);
        }
    const std::set<std::string> used = functions_in_use(functions, data_labels);
    std::vector<function_code*> kept;
    for (function_code& c : functions)
        if (used.count(c.label)) {
            allocate_registers(c);
            kept.push_back(&c);
        }
    // JAL reaches 32,767 words: code that may be longer, with the library
    // after it, calls through t22.
    auto emit_all = [&](bool far_calls, int64_t& words) {
        std::string text;
        words = 0;
        for (function_code* c : kept) {
            emitted_function e = emit_function(*c, headings[c->label], far_calls);
            text += e.text;
            words += e.words;
        }
        return text;
    };
    int64_t code_words = 0;
    const int64_t start_up_words = 8;
    std::string code = emit_all(false, code_words);
    const bool far_calls = start_up_words + code_words + library_words > 32767;
    if (far_calls) code = emit_all(true, code_words);

    std::string text = "; Written by compile: the program, then the C library's parts that it uses.\n";
    text += "        B     __start\n";
    if (!low.empty()) text += "\n; The data below 32,768, which the code reaches by immediates.\n";
    for (symbol* o : objects)
        if (low.count(o)) text += object_text(o);
    text += far_calls ? far_start_up : start_up;
    text += code;
    text += "\n        .include \"stdlib.s\"\n";
    if (!high.empty()) text += "\n; The data above 32,767.\n";
    for (symbol* o : high) text += object_text(o);
    text += "\n; The heap starts here, after the step command's block of 64 words.\n__heap_start:\n";
    return text;
}
