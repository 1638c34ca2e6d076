// Trigonometry in degrees, roots, logarithms and random numbers.
#pragma once

// Angles are in degrees: Sin, Cos and Tan convert their argument to radians with a
// single-precision factor, and the inverse functions convert their results back.
float Sin(float degrees);
float Cos(float degrees);
float Tan(float degrees);
float ASin(float value);
float ACos(float value);
float ATan(float value);
float ATan2(float y, float x);

float Sqr(float value);
float Floor(float value);
float Ceil(float value);
float Exp(float value);
float Log(float value);
float Log10(float value);

float Rnd(float from, float to);
int Rand(int from, int to);
void SeedRnd(int seed);
int RndSeed();
