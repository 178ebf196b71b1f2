/* Strings of one character a word, zero-terminated; sizes count words.
   memcpy, memset and strlen are the assembly library's. */
#ifndef _STRING_H
#define _STRING_H

#include <stddef.h>

void* memcpy(void* to, const void* from, size_t words);
void* memset(void* to, int value, size_t words);
size_t strlen(const char* s);
void* memmove(void* to, const void* from, size_t words);
int memcmp(const void* a, const void* b, size_t words);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t n);
char* strcpy(char* to, const char* from);
char* strncpy(char* to, const char* from, size_t n);
char* strcat(char* to, const char* from);
char* strchr(const char* s, int c);
char* strrchr(const char* s, int c);

#endif
