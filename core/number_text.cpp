#include "core/number_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// An unsigned integer in base 10^4 limbs, least significant first. A float is m × 2^q with m below 2^24
// and q from -149 to 104, and its exact decimal digits are those of m × 5^-q (under 10^113) or m × 2^q
// (under 10^39): this holds either without rounding, in 32-bit integer arithmetic only.
class DecimalInteger {
public:
    explicit DecimalInteger(uint32_t value) {
        do {
            limbs_[count_++] = value % base;
            value /= base;
        } while (value);
    }

    void multiplyByPowerOf(uint32_t radix, int exponent) {
        // Steps of 2^18 or 5^8 keep limb × factor + carry below 2^32.
        const int step = radix == 2 ? 18 : 8;
        while (exponent > 0) {
            int now = exponent < step ? exponent : step;
            uint32_t factor = 1;
            for (int i = 0; i < now; ++i) factor *= radix;
            multiply(factor);
            exponent -= now;
        }
    }

    int digitCount() const {
        int count = 4 * (count_ - 1);
        for (uint32_t top = limbs_[count_ - 1]; top; top /= 10) ++count;
        return count;
    }

    // The first n digits (fewer when the number is shorter, the rest left as they are).
    void leadingDigits(char* digits, int n) const {
        int written = 0;
        for (int i = count_ - 1; i >= 0 && written < n; --i) {
            char limb[4];
            uint32_t value = limbs_[i];
            for (int d = 3; d >= 0; --d, value /= 10) limb[d] = static_cast<char>('0' + value % 10);
            int first = 0;
            if (i == count_ - 1)
                while (first < 3 && limb[first] == '0') ++first;
            for (int d = first; d < 4 && written < n; ++d) digits[written++] = limb[d];
        }
    }

private:
    void multiply(uint32_t factor) {
        uint32_t carry = 0;
        for (int i = 0; i < count_; ++i) {
            uint32_t product = limbs_[i] * factor + carry;
            limbs_[i] = product % base;
            carry = product / base;
        }
        while (carry) {
            limbs_[count_++] = carry % base;
            carry /= base;
        }
    }

    static constexpr uint32_t base = 10000;
    uint32_t limbs_[30];
    int count_ = 0;
};

// The first six significant digits of a finite, non-zero |value| rounded half away from zero, and the
// decimal exponent e with |value| = 0.digits × 10^e.
void sixDigits(uint32_t bits, char digits[6], int& exponent) {
    uint32_t biased = (bits >> 23) & 0xFF;
    uint32_t mantissa = bits & 0x7FFFFF;
    int power = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    if (biased != 0) mantissa |= 0x800000;
    DecimalInteger exact(mantissa);
    if (power >= 0) exact.multiplyByPowerOf(2, power);
    else exact.multiplyByPowerOf(5, -power);
    exponent = exact.digitCount() + (power < 0 ? power : 0);
    char seven[7] = {'0', '0', '0', '0', '0', '0', '0'};
    exact.leadingDigits(seven, 7);
    std::memcpy(digits, seven, 6);
    if (seven[6] < '5') return;
    int i = 5;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        digits[0] = '1';  // 999999.5 becomes 100000 with one more digit before the point
        ++exponent;
    }
}

// d.ddddde+XXX, trailing zeros of the fraction dropped; returns the end of the text.
char* exponentLayout(const char digits[6], int exponent, char* out) {
    *out++ = digits[0];
    *out++ = '.';
    int fraction = 5;
    while (fraction > 0 && digits[fraction] == '0') --fraction;
    std::memcpy(out, digits + 1, static_cast<size_t>(fraction));
    out += fraction;
    int shown = exponent - 1;
    *out++ = 'e';
    *out++ = shown < 0 ? '-' : '+';
    shown = shown < 0 ? -shown : shown;
    *out++ = static_cast<char>('0' + shown / 100);
    *out++ = static_cast<char>('0' + shown / 10 % 10);
    *out++ = static_cast<char>('0' + shown % 10);
    return out;
}

// The digits around a point, at least one after it, trailing zeros after the first dropped.
char* pointLayout(const char digits[6], int exponent, char* out) {
    char* start = out;
    if (exponent <= 0) {
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<size_t>(-exponent));
        out += -exponent;
        std::memcpy(out, digits, 6);
        out += 6;
    } else if (exponent <= 5) {
        std::memcpy(out, digits, static_cast<size_t>(exponent));
        out += exponent;
        *out++ = '.';
        std::memcpy(out, digits + exponent, static_cast<size_t>(6 - exponent));
        out += 6 - exponent;
    } else {
        std::memcpy(out, digits, 6);
        out += 6;
        std::memset(out, '0', static_cast<size_t>(exponent - 6));
        out += exponent - 6;
        *out++ = '.';
        *out++ = '0';
    }
    char* point = static_cast<char*>(std::memchr(start, '.', static_cast<size_t>(out - start)));
    while (out - point > 2 && out[-1] == '0') --out;
    return out;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Written from the last digit back, two digits a step.
size_t formatIntTo(int value, char* out) {
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    size_t digits = 1;
    for (uint32_t rest = magnitude; rest >= 10; rest /= 10) ++digits;
    size_t length = digits + (value < 0);
    char* at = out + length;
    while (magnitude >= 100) {
        uint32_t pair = magnitude % 100;
        magnitude /= 100;
        at -= 2;
        std::memcpy(at, pairs + 2 * pair, 2);
    }
    if (magnitude >= 10) {
        at -= 2;
        std::memcpy(at, pairs + 2 * magnitude, 2);
    } else {
        *--at = static_cast<char>('0' + magnitude);
    }
    if (value < 0) out[0] = '-';
    return length;
}

size_t formatFloatTo(float value, char* out) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool negative = bits >> 31;
    uint32_t magnitude = bits & 0x7FFFFFFF;
    auto literal = [&](const char* text) {
        size_t n = std::strlen(text);
        std::memcpy(out, text, n);
        return n;
    };
    if (magnitude > 0x7F800000) return literal("NaN");
    if (magnitude == 0x7F800000) return literal(negative ? "-Infinity" : "Infinity");
    if (magnitude == 0) return literal("0.0");  // either sign: -0 is not below 0
    char digits[6];
    int exponent;
    sixDigits(magnitude, digits, exponent);
    char* end = out;
    if (negative) *end++ = '-';
    end = exponent < -2 || exponent > 8 ? exponentLayout(digits, exponent, end) : pointLayout(digits, exponent, end);
    return static_cast<size_t>(end - out);
}

std::string formatInt(int value) {
    char text[numberTextSize];
    return std::string(text, formatIntTo(value, text));
}

std::string formatFloat(float value) {
    char text[numberTextSize];
    return std::string(text, formatFloatTo(value, text));
}

int textToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

float textToFloat(std::string_view text) {
    // Only the plain decimal form is a number here (no hexadecimal, no inf or nan words): the prefix of that
    // form is cut out first and then handed to the C library.
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return 0.0f;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    std::string number(text.substr(start, i - start));
    return std::strtof(number.c_str(), nullptr);
}
