/* Variable arguments: each is one word on the stack, the first at the
   address va_start gives, so va_arg steps through them as an array. */
#ifndef _STDARG_H
#define _STDARG_H

typedef char* va_list;

#define va_start(ap, last) ((ap) = __builtin_va_start())
#define va_arg(ap, type) (*(type*)((ap) += 1, (ap)-1))
#define va_end(ap) ((void)0)
#define va_copy(to, from) ((to) = (from))

#endif
