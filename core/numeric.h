// Float helpers that give the same result whatever precision the x87 is set to.
#pragma once
#include <cstdint>

// A value rounded to single precision: the store to memory drops any excess precision the x87 carried.
inline float roundToFloat(long double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}

// Truncation toward zero; NaN and values outside the int range give -2147483648, as the processor's own
// conversion does.
inline int32_t truncateToInt(float value) {
    if (!(value > -2147483649.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(value);
}
