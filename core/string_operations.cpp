#include "core/string_operations.h"

#include <algorithm>
#include <cstring>

RtString* _vnStrConst(const char* text) { return newString(text ? std::string_view(text) : std::string_view()); }

RtString* _vnStrLoad(RtString* const* variable) { return newString(stringText(*variable)); }

void _vnStrRelease(RtString* string) { releaseString(string); }

void _vnStrStore(RtString** variable, RtString* string) {
    if (*variable != string) releaseString(*variable);
    *variable = string;
}

int _vnStrCompare(RtString* a, RtString* b) {
    std::string_view left = stringText(a), right = stringText(b);
    size_t common = std::min(left.size(), right.size());
    int order = common ? std::memcmp(left.data(), right.data(), common) : 0;
    if (order == 0 && left.size() != right.size()) order = left.size() < right.size() ? -1 : 1;
    if (a != b) releaseString(b);
    releaseString(a);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

RtString* _vnStrConcat(RtString* a, RtString* b) {
    if (!a) return b;  // the empty string followed by b is b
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

RtString* _vnStrFromInt(int value) { return adoptString(formatInt(value)); }

float _vnStrToFloat(RtString* string) {
    float value = textToFloat(stringText(string));
    releaseString(string);
    return value;
}

RtString* _vnStrFromFloat(float value) { return adoptString(formatFloat(value)); }
