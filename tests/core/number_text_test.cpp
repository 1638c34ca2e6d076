// Number formatting and parsing, including exactness under the single-precision x87 of a run.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core_test_support.h"

using namespace core_test;

namespace {

// A float and the exact text formatFloat must produce for it.
struct FloatCase {
    float value;
    const char* text;
};

class NumberText : public CoreTest {};

// floatBits and fromBits move the 32 bits through memcpy, which copies the object representation
// without a type-punning pointer cast.
uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float fromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reference: six significant digits and the exponent e (|f| = 0.digits × 10^e) from the C library's exact
// expansion, rounded half away from zero.
void referenceDigits(float value, std::string& digits, int& exponent) {
    char text[200];
    std::snprintf(text, sizeof text, "%.120e", std::fabs(static_cast<double>(value)));
    // The "%.120e" text is one digit, a point, 120 digits and the exponent. For example, 2.5
    // prints as "2.500…e+00", which joins to digits "250000" with exponent 0 + 1 = 1 in the
    // 0.digits form.
    std::string all = std::string(1, text[0]) + std::string(text + 2, 120);
    exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
    digits = all.substr(0, 6);
    // Only the seventh digit decides the rounding. The carry turns trailing 9s into 0s. If all six
    // digits were 9, as with 999999.5 whose digits are 9999995, the result is "100000" and the
    // exponent rises from 6 to 7.
    if (all[6] >= '5') {
        int i = 5;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) ++digits[i];
        else digits = "100000", ++exponent;
    }
}

// The same two facts read back from formatFloat's text, whichever layout it chose.
void shownDigits(const std::string& shown, std::string& digits, int& exponent) {
    std::string text = shown[0] == '-' ? shown.substr(1) : shown;
    size_t e = text.find('e');
    std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
    size_t point = mantissa.find('.');
    std::string all = mantissa.substr(0, point) + mantissa.substr(point + 1);
    // Without an 'e', the exponent is the count of digits before the point. In the exponent layout
    // one digit stands before the point, hence the +1: "1.e-004" gives −3, and resize pads the
    // digits to "100000".
    exponent = e == std::string::npos ? static_cast<int>(point) : std::atoi(text.c_str() + e + 1) + 1;
    size_t first = all.find_first_not_of('0');
    // Leading zeros lower the exponent. For example, "0.0123456" joins to "00123456" with the
    // point after one digit, giving exponent 1 − 2 = −1 and digits "123456", as for 1.23456e−02.
    exponent -= static_cast<int>(first);
    digits = all.substr(first);
    digits.resize(6, '0');
}

}  // namespace

TEST_F(NumberText, FormatFloatLayouts) {
    // Most values print in fixed notation with at least one decimal. 0.0001 and values from 1e8 up
    // switch to the exponent layout with three exponent digits. Both zeros print "0.0", and NaN
    // prints without its sign.
    const FloatCase cases[] = {
        {1.0f, "1.0"},           {0.5f, "0.5"},           {0.1f, "0.1"},
        {3.14159265f, "3.14159"}, {-2.5f, "-2.5"},         {0.001f, "0.001"},
        {0.0001f, "1.e-004"},    {1234567.0f, "1234570.0"}, {12345678.0f, "12345700.0"},
        {123456789.0f, "1.23457e+008"}, {1000000000.0f, "1.e+009"}, {0.0f, "0.0"},
        {-0.0f, "0.0"},          {100000.0f, "100000.0"}, {1000000.0f, "1000000.0"},
        {0.01f, "0.01"},         {0.0123456f, "0.0123456"}, {999999.5f, "1000000.0"},
        {123456.5f, "123457.0"}, {-123456.5f, "-123457.0"}, {99999.95f, "100000.0"},
        {100000000.0f, "1.e+008"}, {0.000123f, "1.23e-004"}, {1.5e-5f, "1.5e-005"},
        {-7.0f, "-7.0"},         {0.25f, "0.25"},          {12.75f, "12.75"},
        {std::numeric_limits<float>::max(), "3.40282e+038"},
        {std::numeric_limits<float>::min(), "1.17549e-038"},
        {std::numeric_limits<float>::denorm_min(), "1.4013e-045"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << "bits of " << c.value;
}

TEST_F(NumberText, FormatFloatDigitsAreExactAcrossTheRange) {
    uint32_t bits = 0x12345678;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;  // spread over every exponent and sign
        float value = fromBits(bits);
        // Zero is skipped because shownDigits finds no nonzero digit in it, and non-finite values
        // have no digits to compare.
        if (!std::isfinite(value) || value == 0.0f) continue;
        std::string expected, actual;
        int expectedExponent, actualExponent;
        referenceDigits(value, expected, expectedExponent);
        shownDigits(formatFloat(value), actual, actualExponent);
        // ASSERT stops at the first mismatch, and the hex bits identify the failing value.
        ASSERT_EQ(actual, expected) << std::hex << bits;
        ASSERT_EQ(actualExponent, expectedExponent) << std::hex << bits;
    }
}

TEST_F(NumberText, FormatInt) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1000000, "1000000"},
        {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatInt(c.first), c.second);
}

TEST_F(NumberText, TextToInt) {
    // textToInt skips leading whitespace, accepts one sign placed directly before the digits, and
    // stops at the first non-digit. Overflow wraps modulo 2^32: "2147483648" gives the most
    // negative int, and "4294967297" = 2^32 + 1 gives 1.
    const std::pair<const char*, int> cases[] = {
        {"12abc", 12}, {"  -7", -7}, {"+5", 5}, {"", 0}, {"abc", 0}, {"-", 0},
        {"2147483648", -2147483647 - 1}, {"4294967297", 1}, {"\t\n\v\f\r 42", 42},
        {"- 5", 0}, {"3.9", 3}, {"--2", 0}, {"007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(textToInt(c.first), c.second) << '"' << c.first << '"';
}

TEST_F(NumberText, TextToFloat) {
    // Hex, "inf" and "nan" are not recognised and give 0. An exponent marker without digits is
    // ignored, so "2e+" reads as 2.
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.5f}, {"  -2.25xyz", -2.25f}, {".5", 0.5f}, {"5.", 5.0f}, {"1e3", 1000.0f},
        {"1E-2", 0.01f}, {"2e", 2.0f}, {"2e+", 2.0f}, {"", 0.0f}, {".", 0.0f}, {"+", 0.0f},
        {"0x10", 0.0f}, {"inf", 0.0f}, {"nan", 0.0f}, {"0.1", 0.1f},
        // Nearest float of a decimal exactly between two floats and just above it.
        {"16777217", 16777216.0f}, {"16777217.000001", 16777218.0f}, {"1e-50", 0.0f},
        {"3.40282346e38", std::numeric_limits<float>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(textToFloat(c.first), c.second) << '"' << c.first << '"';
    // Overflow saturates to infinity, and the smallest subnormal can still be reached exactly.
    EXPECT_EQ(textToFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(textToFloat("1.401298464324817e-45"), std::numeric_limits<float>::denorm_min());
}

TEST_F(NumberText, TextToFloatIsExactUnderTheRunsPrecision) {
    // Nine significant digits identify every float; reading them back must give the same bits.
    uint32_t bits = 0x9E3779B9;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value = fromBits(bits);
        if (!std::isfinite(value)) continue;
        char text[40];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        // Comparing bits rather than values also requires a negative zero to come back with its
        // sign.
        ASSERT_EQ(floatBits(textToFloat(text)), floatBits(value)) << text;
    }
}
