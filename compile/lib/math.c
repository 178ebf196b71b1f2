/* The float functions as functions, for a program that takes their
   addresses; called by name, each is its instruction. */
#include <math.h>

float sqrtf(float x) { return sqrtf(x); }
float sinf(float x) { return sinf(x); }
float cosf(float x) { return cosf(x); }
float atanf(float x) { return atanf(x); }
float fabsf(float x) { return fabsf(x); }
double sqrt(double x) { return sqrt(x); }
double sin(double x) { return sin(x); }
double cos(double x) { return cos(x); }
double atan(double x) { return atan(x); }
double fabs(double x) { return fabs(x); }
