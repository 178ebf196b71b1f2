#include "inc.h"
#include <stdio.h>
int main(void) { printf("%d\n", helper(TWICE(2))); return 0; }
