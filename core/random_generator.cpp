/*
 * Keeps one generator state shared by every call: seedRandom sets it, randomState reads it, and
 * each nextRandom steps it once. randomBetween draws through nextRandom, so every Rnd advances the
 * same sequence.
 */
#include "core/random_generator.h"

#include "core/numeric.h"

namespace {

// The state the sequence starts from when no seed has been set.
int32_t state = 4660;

}  // namespace

void seedRandom(int32_t seed) {
    state = seed & 0x7FFFFFFF;
    // A state of 0 would stay 0 at every step, since 48271 × 0 mod (2^31 − 1) is 0.
    if (state == 0) state = 1;
}

int32_t randomState() { return state; }

float nextRandom() {
    // Schrage's evaluation of 48271 × state mod (2^31 - 1) without overflowing 32 bits.
    int32_t quotient = state / 44488;
    int32_t remainder = state % 44488;
    // 44488 and 3399 are the quotient and remainder of 2^31 − 1 divided by 48271; from state 1,
    // quotient 0 and remainder 1 give 48271.
    state = 48271 * remainder - 3399 * quotient;
    if (state < 0) state += 2147483647;
    // (k + 0.5) / 65536 is exact in single precision: k × 2^-16 + 2^-17.
    return static_cast<float>(state & 0xFFFF) * (1.0f / 65536.0f) + (1.0f / 131072.0f);
}

float randomBetween(float from, float to) {
    float u = nextRandom();
    float span = roundToFloat(static_cast<long double>(to) - from);
    float scaled = roundToFloat(static_cast<long double>(span) * u);
    return roundToFloat(static_cast<long double>(scaled) + from);
}
