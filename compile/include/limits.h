/* Every integer type is one 32-bit word: char too. */
#ifndef _LIMITS_H
#define _LIMITS_H

#define CHAR_BIT 32
#define SCHAR_MIN (-2147483647 - 1)
#define SCHAR_MAX 2147483647
#define UCHAR_MAX 4294967295u
#define CHAR_MIN SCHAR_MIN
#define CHAR_MAX SCHAR_MAX
#define SHRT_MIN (-2147483647 - 1)
#define SHRT_MAX 2147483647
#define USHRT_MAX 4294967295u
#define INT_MIN (-2147483647 - 1)
#define INT_MAX 2147483647
#define UINT_MAX 4294967295u
#define LONG_MIN (-2147483647L - 1)
#define LONG_MAX 2147483647L
#define ULONG_MAX 4294967295uL

#endif
