// The math commands and operator functions through their registered entry points. Expected random values
// were derived by hand: state × 48271 mod 2147483647 computed directly, then the low 16 bits.
#include <cmath>
#include <limits>
#include <vector>

#include "core_test_support.h"

using namespace core_test;

namespace {

// Fixture that resolves the four random-number entry points by their registered names. GoogleTest
// builds a new fixture for each test, and the unseeded test expects every fresh run to report
// state 4660.
class MathLibrary : public CoreTest {
protected:
    float (*rnd)(float, float) = registered<float(float, float)>("#Rnd#from#to=0");
    int (*rand)(int, int) = registered<int(int, int)>("%Rand%from%to=1");
    void (*seedRnd)(int) = registered<void(int)>("SeedRnd%seed");
    int (*rndSeed)() = registered<int()>("%RndSeed");

    // The value Rnd(0, 1) returns when the new state's low 16 bits are k. The half step keeps it
    // strictly between 0 and 1: k = 0 gives 1/131072 and k = 65535 gives 131071/131072.
    float unit(int k) { return (static_cast<float>(k) + 0.5f) / 65536.0f; }
};

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

}  // namespace

// One step: 4660 × 48271 = 224942860, which is below the modulus, and its low 16 bits are
// 224942860 − 3432 × 65536 = 23308. RndSeed reports the state after the step, not before it.
TEST_F(MathLibrary, UnseededSequenceStartsFromState4660) {
    EXPECT_EQ(rndSeed(), 4660);
    EXPECT_EQ(rnd(0.0f, 1.0f), unit(23308));
    EXPECT_EQ(rndSeed(), 224942860);
    EXPECT_EQ(rnd(0.0f, 1.0f), unit(49012));
    EXPECT_EQ(rndSeed(), 539475828);
}

TEST_F(MathLibrary, SeededSequences) {
    const struct {
        int seed;
        int lowBits[5];      // of the first five states
        int randOneToTen[5];  // Rand(1, 10) from the same states
        int randWide[5];      // Rand(-100, 100)
    } cases[] = {
        {4660, {23308, 49012, 20778, 26526, 38034}, {4, 8, 4, 5, 6}, {-29, 50, -37, -19, 16}},
        {1, {48271, 22498, 8006, 20861, 63729}, {8, 4, 2, 4, 10}, {48, -31, -76, -37, 95}},
        {12345, {52183, 62827, 13205, 49107, 52310}, {8, 10, 3, 8, 8}, {60, 92, -60, 50, 60}},
        {-5, {3523, 41079, 33509, 47624, 7224}, {1, 7, 6, 8, 2}, {-90, 25, 2, 46, -78}},
        {1234, {59726, 40908, 49746, 53462, 65116}, {10, 7, 8, 9, 10}, {83, 25, 52, 63, 99}},
    };
    // Each form replays the same seed, so all four read the same five states. The tables agree
    // with from + floor(unit × span). For example, low bits 23308 give 0.3557, so Rand(1, 10) = 1
    // + floor(3.557) = 4 and Rand(-100, 100) = -100 + floor(71.49) = -29.
    for (const auto& c : cases) {
        seedRnd(c.seed);
        for (int k : c.lowBits) EXPECT_EQ(rnd(0.0f, 1.0f), unit(k)) << "seed " << c.seed;
        seedRnd(c.seed);
        for (int expected : c.randOneToTen) EXPECT_EQ(rand(1, 10), expected) << "seed " << c.seed;
        seedRnd(c.seed);
        // The bounds are given high end first, so this also checks that Rand orders its two ends
        // itself.
        for (int expected : c.randWide) EXPECT_EQ(rand(100, -100), expected) << "seed " << c.seed;
        seedRnd(c.seed);
        // Rnd scales the same unit value to the span, here 10 × unit(k) − 3.
        for (int k : c.lowBits) EXPECT_EQ(rnd(-3.0f, 7.0f), 10.0f * unit(k) - 3.0f) << "seed " << c.seed;
    }
}

TEST_F(MathLibrary, Seeding) {
    // Pairs of seed given and state then reported. 0 becomes 1, because 0 is a state the generator
    // never leaves. Negative seeds come back as seed + 2^31, so −5 gives 2147483643.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 2147483643}, {1234, 1234}, {-1, 2147483647}, {2147483647, 2147483647}};
    for (const auto& c : cases) {
        seedRnd(c.first);
        EXPECT_EQ(rndSeed(), c.second) << c.first;
        EXPECT_EQ(rndSeed(), c.second) << "RndSeed does not step";
    }
    // 2^31 - 1 steps to 0, where the generator stays.
    seedRnd(-1);
    // 2147483647 × 48271 is a multiple of the modulus, so the state drops to 0 and every later
    // draw returns unit(0).
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rnd(0.0f, 1.0f), 1.0f / 131072.0f);
    EXPECT_EQ(rndSeed(), 0);
}

TEST_F(MathLibrary, RangesAndDefaults) {
    seedRnd(99);
    std::vector<int> forwards, backwards;
    for (int i = 0; i < 50; ++i) forwards.push_back(rand(1, 10));
    seedRnd(99);
    for (int i = 0; i < 50; ++i) backwards.push_back(rand(10, 1));
    // Swapped bounds must give the identical sequence, not a mirrored one.
    EXPECT_EQ(forwards, backwards);
    EXPECT_EQ(rnd(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(rand(5, 5), 5);
    // unit(k) never reaches 0 or 1, so Rnd stays strictly inside its bounds. Rand's bounds, by
    // contrast, are inclusive.
    for (int i = 0; i < 1000; ++i) {
        float below = rnd(-4.0f, 0.0f);  // Rnd(-4) with its default
        EXPECT_TRUE(below > -4.0f && below < 0.0f) << below;
        int die = rand(6, 1);  // Rand(6) with its default
        EXPECT_TRUE(die >= 1 && die <= 6) << die;
        int low = rand(-3, 1);  // Rand(-3): the range is -3 … 1
        EXPECT_TRUE(low >= -3 && low <= 1) << low;
    }
}

TEST_F(MathLibrary, ElementaryFunctionsInDegrees) {
    const struct {
        const char* name;
        float argument;
        float expected;
    } cases[] = {
        {"#Sin#degrees", 90.0f, 1.0f},  {"#Sin#degrees", 30.0f, 0.5f},  {"#Cos#degrees", 0.0f, 1.0f},
        {"#Cos#degrees", 60.0f, 0.5f},  {"#Tan#degrees", 45.0f, 1.0f},  {"#ASin#float", 1.0f, 90.0f},
        {"#ACos#float", 0.0f, 90.0f},   {"#ATan#float", 1.0f, 45.0f},   {"#Sqr#float", 2.0f, 1.41421354f},
        {"#Floor#float", -1.5f, -2.0f}, {"#Ceil#float", -1.5f, -1.0f},  {"#Floor#float", 2.0f, 2.0f},
        {"#Exp#float", 1.0f, 2.71828175f}, {"#Log#float", 1.0f, 0.0f}, {"#Log10#float", 1000.0f, 3.0f},
    };
    // These names take degrees: Sin, Cos and Tan take them, and ASin, ACos and ATan return them.
    // The 1e-6 tolerance covers the single-precision rounding of the conversion.
    for (const auto& c : cases) EXPECT_NEAR(registered<float(float)>(c.name)(c.argument), c.expected, 1e-6f) << c.name;
    // Out of their domains these give IEEE values: log of zero is −infinity, and Sqr and ASin give
    // NaN.
    EXPECT_EQ(registered<float(float)>("#Log#float")(0.0f), -infinity);
    EXPECT_TRUE(std::isnan(registered<float(float)>("#Sqr#float")(-1.0f)));
    EXPECT_TRUE(std::isnan(registered<float(float)>("#ASin#float")(2.0f)));
    // The C library's routines assume the x87's full precision: under a run's single precision exp and pow
    // drift by several units in the last place. Expected: the double-precision result rounded to float.
    const std::pair<float, float> exps[] = {{10.0f, 22026.46484375f}, {20.5f, 799902208.0f}, {-3.3f, 0.036883167922496796f}};
    for (const auto& c : exps) EXPECT_EQ(registered<float(float)>("#Exp#float")(c.first), c.second) << c.first;
    auto fpow = registered<float(float, float)>("_vnFPow");
    EXPECT_EQ(fpow(10.0f, 7.5f), 31622776.0f);
    EXPECT_EQ(fpow(99.99f, 9.99f), 9.540377951719339e+19f);
    // ATan2 takes y first: (1, 0) gives 90 and (0, −1) gives 180. (−1, −1) gives −135, not 225, so
    // results below the x axis are negative.
    auto atan2 = registered<float(float, float)>("#ATan2#floata#floatb");
    EXPECT_EQ(atan2(1.0f, 0.0f), 90.0f);
    EXPECT_EQ(atan2(0.0f, -1.0f), 180.0f);
    EXPECT_NEAR(atan2(-1.0f, -1.0f), -135.0f, 1e-5f);
}

TEST_F(MathLibrary, OperatorFunctions) {
    auto abs = registered<int(int)>("_vnAbs");
    auto sgn = registered<int(int)>("_vnSgn");
    auto mod = registered<int(int, int)>("_vnMod");
    auto fabs = registered<float(float)>("_vnFAbs");
    auto fsgn = registered<float(float)>("_vnFSgn");
    auto fmod = registered<float(float, float)>("_vnFMod");
    auto fpow = registered<float(float, float)>("_vnFPow");
    EXPECT_EQ(abs(-5), 5);
    // Abs of the most negative int wraps back to itself.
    EXPECT_EQ(abs(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(sgn(-9), -1);
    EXPECT_EQ(sgn(0), 0);
    EXPECT_EQ(sgn(12), 1);
    // Mod keeps the sign of the dividend, as C's % does: −7 Mod 3 is −1 and 7 Mod −3 is 1. The
    // most negative int Mod −1 yields 0.
    const int modCases[][3] = {{7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {-7, -3, -1}, {-2147483647 - 1, -1, 0}, {0, 5, 0}};
    for (const auto& c : modCases) EXPECT_EQ(mod(c[0], c[1]), c[2]) << c[0] << " Mod " << c[1];
    // A zero divisor raises this runtime error, whereas the float form below returns NaN.
    EXPECT_EQ(runtimeErrorOf([&] { mod(1, 0); }).value_or("none"), "Integer divide by zero");
    EXPECT_EQ(fabs(-2.5f), 2.5f);
    EXPECT_EQ(fsgn(3.0f), 1.0f);
    // FSgn of −0 gives 0, so the sign bit is checked on the next line; the == comparison cannot
    // tell the two zeros apart.
    EXPECT_EQ(fsgn(-0.0f), 0.0f);
    EXPECT_FALSE(std::signbit(fsgn(-0.0f)));
    EXPECT_EQ(fsgn(-3.0f), -1.0f);
    EXPECT_EQ(fsgn(notANumber), -1.0f);
    // FMod also keeps the dividend's sign.
    EXPECT_EQ(fmod(7.5f, 2.0f), 1.5f);
    EXPECT_EQ(fmod(-7.5f, 2.0f), -1.5f);
    EXPECT_TRUE(std::isnan(fmod(1.0f, 0.0f)));
    EXPECT_EQ(fpow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(fpow(9.0f, 0.5f), 3.0f);
}
