/* A failed assertion writes "Assertion failed: EXPRESSION, file F, line N"
   and a newline to write_file and ends the run with 134 in r1. */
#undef assert
#ifdef NDEBUG
#define assert(condition) ((void)0)
#else
void __assert_failed(const char* condition, const char* file, int line);
#define assert(condition) ((condition) ? (void)0 : __assert_failed(#condition, __FILE__, __LINE__))
#endif
