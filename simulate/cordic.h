// The CORDIC rotation unit behind SIN and COS.
#pragma once

// Fills the angle table and the gain; run once at start-up.
void cordic_init();
