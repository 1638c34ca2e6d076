#include "core/operators.h"

#include <cmath>
#include <cstdint>

#include "core/numeric.h"
#include "startup/runtime_error.h"

int _vnAbs(int value) { return value < 0 ? static_cast<int>(0u - static_cast<uint32_t>(value)) : value; }

int _vnSgn(int value) { return (value > 0) - (value < 0); }

int _vnMod(int a, int b) {
    if (b == 0) raiseRuntimeError("Integer divide by zero");  // what the processor's fault reports
    if (b == -1) return 0;  // -2147483648 Mod -1 is 0, where the division itself would overflow
    return a % b;
}

float _vnFAbs(float value) { return std::fabs(value); }

float _vnFSgn(float value) {
    if (value > 0.0f) return 1.0f;
    if (value == 0.0f) return 0.0f;
    return -1.0f;  // below 0, or NaN
}

float _vnFMod(float a, float b) { return fullPrecision(std::fmod, a, b); }

float _vnFPow(float a, float b) { return fullPrecision(std::pow, a, b); }
