/* The float functions that are instructions: FSQRT, SIN, COS, ATAN, and
   fabsf (the sign bit cleared). double is float here, so the names without
   f are the same functions. */
#ifndef _MATH_H
#define _MATH_H

float sqrtf(float x);
float sinf(float x);
float cosf(float x);
float atanf(float x);
float fabsf(float x);
double sqrt(double x);
double sin(double x);
double cos(double x);
double atan(double x);
double fabs(double x);

#endif
