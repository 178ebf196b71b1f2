#include "cordic.h"

void cordic_init() {}
