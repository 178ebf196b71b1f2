/* Input and output: getchar reads read_file through GET, putchar writes
   write_file through PUT (both single instructions); puts and printf write
   through putchar. Nothing is buffered. */
#ifndef _STDIO_H
#define _STDIO_H

#include <stddef.h>

#define EOF (-1)

int getchar(void);
int putchar(int c);
int puts(const char* s);
/* %d %i %u %x %X %o %c %s %p %f %%, with the flags - 0 + and blank, a width
   and a precision (also *); the length modifiers h, l and z are taken and
   change nothing, every integer being one word. */
int printf(const char* format, ...);

#endif
