// C's types on this processor, where every scalar is one 32-bit word:
// char, short, int and long alike (CHAR_BIT is 32), float, pointers.
// Sizes count words.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "compile/diagnostics.h"

enum class type_kind { void_type, integer, floating, pointer, array, function, record };

// The integer types differ only in name and signedness; the rank orders
// them for the usual arithmetic conversions.
enum class integer_rank { boolean, character, short_int, plain_int, long_int };

struct type;

struct record_member {
    std::string name;
    const type* member_type;
    int64_t offset;  // words from the record's start
};

struct record_type {
    std::string tag;  // empty for an anonymous struct or union
    bool is_union = false;
    bool complete = false;
    std::vector<record_member> members;
    int64_t size = 0;
    source_position at;
    // The member of that name, nested anonymous members included, or null.
    const record_member* find(const std::string& name) const;
};

struct type {
    type_kind kind = type_kind::void_type;
    integer_rank rank = integer_rank::plain_int;  // integer
    bool is_unsigned = false;                     // integer
    bool plain_char = false;                      // `char` rather than `signed char`
    bool is_const = false, is_volatile = false;
    const type* target = nullptr;         // pointer: pointed-to; array: element; function: result
    int64_t length = -1;                  // array: elements, -1 when not given
    std::vector<const type*> parameters;  // function
    bool variadic = false;                // function: ends in ...
    bool prototyped = true;               // function: declared with its parameters
    record_type* record = nullptr;        // struct or union
    std::string enum_tag;                 // an integer that is an enum's type
    bool is_enum = false;
};

bool is_integer(const type* t);
bool is_floating(const type* t);
bool is_arithmetic(const type* t);
bool is_pointer(const type* t);
bool is_scalar(const type* t);
bool is_record(const type* t);
bool is_void(const type* t);
bool is_function(const type* t);
bool is_array(const type* t);
// A type whose size is known: no void, function, array of unknown length
// or incomplete record.
bool is_complete(const type* t);
// Words of an object of a complete type.
int64_t size_of(const type* t);
// The same types, qualifiers at the top aside.
bool same_type(const type* a, const type* b);
// Compatible in C's sense, enough for redeclarations and pointer targets:
// arrays of unknown length match any length, unprototyped functions any
// parameters.
bool compatible(const type* a, const type* b);
// As C writes it: "unsigned int", "char *", "struct point [4]", "int (*)(int)".
std::string type_name(const type* t);
// A declaration of `name` with type `t`: "int main(void)", "float *p".
std::string declaration_text(const type* t, const std::string& name);

// Makes and keeps every type of a compilation; a type is compared by
// pointer only where the table hands out one copy (the plain scalars).
class type_table {
public:
    type_table();
    const type* void_type() const { return void_; }
    const type* bool_type() const { return bool_; }
    const type* char_type() const { return char_; }
    const type* int_type() const { return int_; }
    const type* unsigned_type() const { return unsigned_; }
    const type* float_type() const { return float_; }
    const type* integer(integer_rank rank, bool is_unsigned, bool plain_char = false);
    const type* pointer_to(const type* target);
    const type* array_of(const type* element, int64_t length);
    const type* function_of(const type* result, std::vector<const type*> parameters, bool variadic,
                            bool prototyped);
    const type* record_of(record_type* record);
    const type* enum_type(const std::string& tag);
    // With these qualifiers (both replace the type's own).
    const type* qualified(const type* t, bool is_const, bool is_volatile);
    const type* unqualified(const type* t) { return qualified(t, false, false); }
    record_type* new_record(std::string tag, bool is_union, source_position at);

private:
    const type* add(type t);

    std::deque<type> types_;
    std::deque<record_type> records_;
    const type *void_, *bool_, *char_, *int_, *unsigned_, *float_;
    std::map<std::tuple<int, bool, bool>, const type*> integers_;
    std::map<const type*, const type*> pointers_;
    std::map<std::pair<const type*, int64_t>, const type*> arrays_;
    std::map<record_type*, const type*> records_by_record_;
};
