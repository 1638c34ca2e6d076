// Conversions between numbers and text, shared by the string operations, data statements and commands.
// All of them are exact whatever the precision the floating-point unit is set to.
#pragma once
#include <string>
#include <string_view>

// Base 10, a leading - for negative values, no padding.
std::string formatInt(int value);

// Six significant digits, rounded half away from zero from the float's exact value: "1.0", "0.001",
// "1234570.0", "1.e-004", "1.23457e+008", "NaN", "-Infinity".
std::string formatFloat(float value);

// The same texts written into a buffer of at least numberTextSize bytes, without a NUL; they return the
// length. The string operations of compiled code use these, building no string on the way.
constexpr size_t numberTextSize = 16;
size_t formatIntTo(int value, char* out);
size_t formatFloatTo(float value, char* out);

// Leading white space, an optional sign, decimal digits up to the first non-digit; wraps at 32 bits;
// 0 when there are no digits.
int textToInt(std::string_view text);

// Leading white space, an optional sign, digits with an optional point and fraction, an optional exponent;
// the longest prefix of that form, rounded to the nearest float; 0 when there is no number.
float textToFloat(std::string_view text);
