/* Only the 32-bit exact-width types exist: a word is the smallest thing
   the memory holds. */
#ifndef _STDINT_H
#define _STDINT_H

typedef int int32_t;
typedef unsigned int uint32_t;
typedef int intptr_t;
typedef unsigned int uintptr_t;
typedef int intmax_t;
typedef unsigned int uintmax_t;
#define INT32_MIN (-2147483647 - 1)
#define INT32_MAX 2147483647
#define UINT32_MAX 4294967295u

#endif
