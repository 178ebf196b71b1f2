// SIN, COS and ATAN: not yet implemented, they stop like undefined codes.
#include "machine.h"

void dbg_sin() { fnct_error(); }
void dbg_cos() { fnct_error(); }
void dbg_atan() { fnct_error(); }
