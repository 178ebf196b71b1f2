// The four formats of the scene converter. An item is read as a float (F) or
// as an integer (L); each byte of a word is written raw (B) or as a line of
// two hexadecimal digits (H). The two kinds are types of their own, so that
// an output format cannot stand where an input format belongs, and a format
// text stands for neither.
#pragma once

enum item_format { F, L };
enum byte_format { B, H };

// The C library formats they stand for.
constexpr const char* format_text(item_format format) { return format == F ? "%f" : "%ld"; }
constexpr const char* format_text(byte_format format) { return format == B ? "%c" : "%02X\n"; }
