/*
 * The operations compiled code calls on string values: constants, variable loads and stores,
 * comparison, concatenation and conversion to and from numbers. Each operand is consumed, either
 * released or handed back as the result. Concatenation and the append helpers grow their left
 * operand in place, and _vnStrAppendPieces batches text, numbers and strings onto one left
 * operand.
 */
#include "core/string_operations.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>

RtString* _vnStrConst(const char* text) { return newString(text ? std::string_view(text) : std::string_view()); }

// A copy, so the variable keeps its own string apart from the one the caller now owns.
RtString* _vnStrLoad(RtString* const* variable) { return newString(stringText(*variable)); }

void _vnStrRelease(RtString* string) { releaseString(string); }

void _vnStrStore(RtString** variable, RtString* string) {
    // Storing the string the variable already holds must not release it, since it is also the new
    // value.
    if (*variable != string) releaseString(*variable);
    *variable = string;
}

int _vnStrCompare(RtString* a, RtString* b) {
    std::string_view left = stringText(a), right = stringText(b);
    size_t common = std::min(left.size(), right.size());
    // memcmp is skipped when a text is empty, since an empty view's data pointer may be null; "ab"
    // against "abc" is equal over 2 bytes, so the shorter gives -1.
    int order = common ? std::memcmp(left.data(), right.data(), common) : 0;
    if (order == 0 && left.size() != right.size()) order = left.size() < right.size() ? -1 : 1;
    // The same pointer passed twice is released once.
    if (a != b) releaseString(b);
    releaseString(a);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

RtString* _vnStrConcat(RtString* a, RtString* b) {
    if (!a) return b;  // the empty string followed by b is b
    // a appended to itself: releasing b would destroy a, so only a is kept.
    if (a == b) {
        growText([&] { a->text.append(a->text); });
        return a;
    }
    growText([&] { a->text += stringText(b); });
    releaseString(b);
    return a;
}

int _vnStrToInt(RtString* string) {
    int value = textToInt(stringText(string));
    releaseString(string);
    return value;
}

RtString* _vnStrFromInt(int value) {
    char text[numberTextSize];
    return newString(std::string_view(text, formatIntTo(value, text)));
}

float _vnStrToFloat(RtString* string) {
    float value = textToFloat(stringText(string));
    releaseString(string);
    return value;
}

RtString* _vnStrFromFloat(float value) {
    char text[numberTextSize];
    return newString(std::string_view(text, formatFloatTo(value, text)));
}

namespace {

RtString* append(RtString* a, std::string_view piece) {
    if (!a) return newString(piece);
    growText([&] { a->text.append(piece); });
    return a;
}

}  // namespace

RtString* _vnStrAppendText(RtString* a, const char* text) { return append(a, text ? std::string_view(text) : std::string_view()); }

RtString* _vnStrAppendInt(RtString* a, int value) {
    char text[numberTextSize];
    return append(a, std::string_view(text, formatIntTo(value, text)));
}

RtString* _vnStrAppendFloat(RtString* a, float value) {
    char text[numberTextSize];
    return append(a, std::string_view(text, formatFloatTo(value, text)));
}

// The pieces are gathered in a buffer and appended to the string in as few steps as they fit.
RtString* _vnStrAppendPieces(RtString* a, const char* kinds, ...) {
    char gathered[256];
    size_t used = 0;
    auto flush = [&] {
        if (used) a = append(a, std::string_view(gathered, used));
        used = 0;
    };
    va_list pieces;
    va_start(pieces, kinds);
    for (const char* kind = kinds; *kind; ++kind) {
        if (sizeof gathered - used < numberTextSize) flush();
        switch (*kind) {
        case 'T': {
            const char* text = va_arg(pieces, const char*);
            size_t length = std::strlen(text);
            if (length > sizeof gathered - used) {
                flush();
                a = append(a, std::string_view(text, length));
            } else {
                std::memcpy(gathered + used, text, length);
                used += length;
            }
            break;
        }
        case 'I': used += formatIntTo(va_arg(pieces, int), gathered + used); break;
        case 'F': {
            uint32_t bits = va_arg(pieces, uint32_t);  // passed as its 32 bits, not promoted to a double
            float value;
            std::memcpy(&value, &bits, sizeof value);
            used += formatFloatTo(value, gathered + used);
            break;
        }
        default:
            flush();
            // Any other kind is a string argument; gathered text is flushed first to keep the
            // order, and _vnStrConcat consumes it.
            a = _vnStrConcat(a, va_arg(pieces, RtString*));
            break;
        }
    }
    va_end(pieces);
    flush();
    return a;
}
