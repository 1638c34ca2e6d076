// The seeded random sequence behind Rnd and Rand: a minimal-standard generator (multiplier 48271, modulus
// 2^31 - 1) whose low 16 bits become one of 65536 evenly spaced values strictly between 0 and 1.
#pragma once
#include <cstdint>

// Sets the state: seed AND 0x7FFFFFFF, and 1 instead of 0.
void seedRandom(int32_t seed);

int32_t randomState();

// Steps the state and returns (low 16 bits + 0.5) / 65536.
float nextRandom();

// Rnd: from + u × (to − from) for the next u, each step rounded to single precision.
float randomBetween(float from, float to);
