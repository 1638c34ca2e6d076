#include "core/rt_string.h"

#include <cstdio>

RtString* newString(std::string_view text) { return new RtString{nullptr, nullptr, std::string(text)}; }

void releaseString(RtString* string) { delete string; }

std::string takeString(RtString* string) {
    std::string text(stringText(string));
    releaseString(string);
    return text;
}

std::string formatInt(int value) { return std::to_string(value); }

std::string formatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
