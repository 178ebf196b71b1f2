// The floating-point unit: not yet implemented, its codes stop like undefined ones.
#include "machine.h"

void fadd() { fnct_error(); }
void fsub() { fnct_error(); }
void fmul() { fnct_error(); }
void finv() { fnct_error(); }
void fsqrt() { fnct_error(); }
