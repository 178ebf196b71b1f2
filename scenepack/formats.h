// The four formats of the scene converter. An item is read as a float (F) or
// as an integer (L); each byte of a word is written raw (B) or as a line of
// two hexadecimal digits (H). Code selects a format by passing one of these
// and compares the pointer, so they must stay single objects.
#pragma once

inline constexpr char F[] = "%f";
inline constexpr char L[] = "%ld";
inline constexpr char B[] = "%c";
inline constexpr char H[] = "%02X\n";
