// Trigonometry in degrees, roots, logarithms and the seeded random-number generator. Each elementary
// function runs in double precision on the float argument; products and sums of the language's floats are
// rounded to single precision step by step.
#include <cmath>

#include "core/numeric.h"
#include "core/random_generator.h"
#include "startup/library_module.h"

namespace {

const float degreesToRadians = 0.017453292f;  // bits 0x3C8EFA35
const float radiansToDegrees = 57.29578f;     // bits 0x42652EE1

float radians(float degrees) { return roundToFloat(static_cast<long double>(degrees) * degreesToRadians); }
float degrees(float radians) { return roundToFloat(static_cast<long double>(radians) * radiansToDegrees); }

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

const CommandEntry mathCommands[] = {
    VN_COMMAND("#Sin#degrees", Sin),
    VN_COMMAND("#Cos#degrees", Cos),
    VN_COMMAND("#Tan#degrees", Tan),
    VN_COMMAND("#ASin#float", ASin),
    VN_COMMAND("#ACos#float", ACos),
    VN_COMMAND("#ATan#float", ATan),
    VN_COMMAND("#ATan2#floata#floatb", ATan2),
    VN_COMMAND("#Sqr#float", Sqr),
    VN_COMMAND("#Floor#float", Floor),
    VN_COMMAND("#Ceil#float", Ceil),
    VN_COMMAND("#Exp#float", Exp),
    VN_COMMAND("#Log#float", Log),
    VN_COMMAND("#Log10#float", Log10),
    VN_COMMAND("#Rnd#from#to=0", Rnd),
    VN_COMMAND("%Rand%from%to=1", Rand),
    VN_COMMAND("SeedRnd%seed", SeedRnd),
    VN_COMMAND("%RndSeed", RndSeed),
};

}  // namespace

void math_link(RegisterSymbol reg) { registerCommands(reg, mathCommands); }

bool math_create() {
    seedRandom(4660);
    return true;
}

void math_destroy() {}
