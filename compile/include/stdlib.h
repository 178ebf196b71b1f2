/* The heap, the end of the run, and a few numbers. */
#ifndef _STDLIB_H
#define _STDLIB_H

#include <stddef.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 32767

/* The heap lies between the program's image and the stack: malloc gives
   NULL when a block would come within 4,096 words of the stack pointer. */
void* malloc(size_t words);
void* calloc(size_t count, size_t words);
void* realloc(void* block, size_t words);
void free(void* block);
/* Ends the run at once; `status` is left in r1 (a1), as main's value is. */
void exit(int status);
int abs(int n);
long labs(long n);
int atoi(const char* s);
int rand(void);
void srand(unsigned seed);

#endif
