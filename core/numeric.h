// Float helpers that give the same result whatever precision the x87 is set to.
#pragma once
#include <cstdint>

// A value rounded to single precision: the store to memory drops any excess precision the x87 carried.
inline float roundToFloat(long double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}

// While it lives, the x87 computes at full precision, as the C library's routines are written for: under
// the single precision of a run, exp and pow, for one, come out several units off in the last place.
class FullPrecision {
public:
    FullPrecision() {
        asm volatile("fnstcw %0" : "=m"(run_));
        const uint16_t full = run_ | 0x0300;
        asm volatile("fldcw %0" : : "m"(full) : "memory");
    }
    ~FullPrecision() { asm volatile("fldcw %0" : : "m"(run_) : "memory"); }
    FullPrecision(const FullPrecision&) = delete;
    FullPrecision& operator=(const FullPrecision&) = delete;

private:
    uint16_t run_;
};

// A C library function of doubles on float arguments: run at full precision, its result rounded to double
// and then to float.
inline float fullPrecision(double (*function)(double), float argument) {
    FullPrecision scope;
    volatile double result = function(argument);
    return static_cast<float>(result);
}

inline float fullPrecision(double (*function)(double, double), float a, float b) {
    FullPrecision scope;
    volatile double result = function(a, b);
    return static_cast<float>(result);
}

// Truncation toward zero; NaN and values outside the int range give -2147483648, as the processor's own
// conversion does.
inline int32_t truncateToInt(float value) {
    if (!(value > -2147483649.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(value);
}
