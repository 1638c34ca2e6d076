// Trigonometry in degrees, roots, logarithms and the seeded random-number generator. Each elementary
// function runs in double precision on the float argument; products and sums of the language's floats are
// rounded to single precision step by step.
#include <cmath>

#include "core/math_commands.h"
#include "core/numeric.h"
#include "core/random_generator.h"

namespace {

const float degreesToRadians = 0.017453292f;  // bits 0x3C8EFA35
const float radiansToDegrees = 57.29578f;     // bits 0x42652EE1

float radians(float degrees) { return roundToFloat(static_cast<long double>(degrees) * degreesToRadians); }
float degrees(float radians) { return roundToFloat(static_cast<long double>(radians) * radiansToDegrees); }

}  // namespace

float Sin(float degrees) { return fullPrecision(std::sin, radians(degrees)); }
float Cos(float degrees) { return fullPrecision(std::cos, radians(degrees)); }
float Tan(float degrees) { return fullPrecision(std::tan, radians(degrees)); }
float ASin(float value) { return degrees(fullPrecision(std::asin, value)); }
float ACos(float value) { return degrees(fullPrecision(std::acos, value)); }
float ATan(float value) { return degrees(fullPrecision(std::atan, value)); }
float ATan2(float y, float x) { return degrees(fullPrecision(std::atan2, y, x)); }
// Square root, floor and ceiling come out correctly rounded at any precision.
float Sqr(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }
float Floor(float value) { return static_cast<float>(std::floor(static_cast<double>(value))); }
float Ceil(float value) { return static_cast<float>(std::ceil(static_cast<double>(value))); }
float Exp(float value) { return fullPrecision(std::exp, value); }
float Log(float value) { return fullPrecision(std::log, value); }
float Log10(float value) { return fullPrecision(std::log10, value); }

float Rnd(float from, float to) { return randomBetween(from, to); }

int Rand(int from, int to) {
    int lo = from < to ? from : to;
    int hi = from < to ? to : from;
    float u = nextRandom();
    int32_t count = static_cast<int32_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u);
    // The product of a 17-bit and a 32-bit value is exact in the x87's wide format: rounded once.
    return static_cast<int>(static_cast<uint32_t>(lo) +
                            static_cast<uint32_t>(truncateToInt(roundToFloat(static_cast<long double>(u) * count))));
}

void SeedRnd(int seed) { seedRandom(seed); }

int RndSeed() { return randomState(); }
