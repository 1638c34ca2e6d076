// String commands. Characters are bytes, positions count from 1, arguments are consumed and the result is
// either new or the first argument changed in place.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ctime>
#include <locale.h>

#include "core/clock.h"
#include "core/rt_string.h"
#include "core/string_commands.h"
#include "startup/runtime_error.h"

// Raises text when a count is out of range; the strings the command holds are released first.
static void check(bool outOfRange, const char* text, std::initializer_list<RtString*> held) {
    if (!outOfRange) return;
    for (RtString* string : held) releaseString(string);
    raiseRuntimeError(text);
}

static void requireLength(uint64_t length, std::initializer_list<RtString*> held) {
    check(length > longestString, "Out of memory", held);
}

const char* const mustBePositive = "parameter must be positive";
const char* const mustBeAboveZero = "parameter must be greater than 0";

// The argument itself to change in place, or a new empty string for null.
static RtString* editable(RtString* string) { return string ? string : newString({}); }

static bool isGraphic(unsigned char c) { return c >= 33 && c <= 126; }

RtString* String(RtString* string, int repeat) {
    std::string_view unit = stringText(string);
    if (repeat <= 0 || unit.empty()) {
        releaseString(string);
        return newString({});
    }
    requireLength(static_cast<uint64_t>(unit.size()) * static_cast<uint64_t>(repeat), {string});
    RtString* result = newString({});
    growText([&] {
        result->text.reserve(unit.size() * static_cast<size_t>(repeat));
        for (int i = 0; i < repeat; ++i) result->text += unit;
    });
    releaseString(string);
    return result;
}

RtString* Left(RtString* string, int count) {
    check(count < 0, mustBePositive, {string});
    RtString* result = editable(string);
    if (static_cast<size_t>(count) < result->text.size()) result->text.resize(static_cast<size_t>(count));
    return result;
}

RtString* Right(RtString* string, int count) {
    check(count < 0, mustBePositive, {string});
    RtString* result = editable(string);
    if (static_cast<size_t>(count) < result->text.size()) result->text.erase(0, result->text.size() - count);
    return result;
}

RtString* Replace(RtString* string, RtString* from, RtString* to) {
    RtString* result = editable(string);
    std::string_view find = stringText(from), replacement = stringText(to);
    const std::string& text = result->text;
    // Occurrences are found left to right in the text as it was, so text a replacement produced is never
    // searched again; the result is built in one pass, in time linear in its length.
    // An empty text would be found everywhere, for ever: the string stays as it is.
    size_t first = find.empty() ? std::string::npos : text.find(find);
    if (first != std::string::npos) {
        uint64_t length = text.size();
        for (size_t at = first; at != std::string::npos; at = text.find(find, at + find.size()))
            length = length - find.size() + replacement.size();
        requireLength(length, {result, from, to});
        RtString* built = newString({});
        growText([&] {
            built->text.reserve(static_cast<size_t>(length));
            size_t copied = 0;
            for (size_t at = first; at != std::string::npos; at = text.find(find, copied)) {
                built->text.append(text, copied, at - copied).append(replacement);
                copied = at + find.size();
            }
            built->text.append(text, copied);
        });
        result->text.swap(built->text);
        releaseString(built);
    }
    releaseString(from);
    releaseString(to);
    return result;
}

int Instr(RtString* string, RtString* find, int from) {
    check(from < 1, mustBeAboveZero, {string, find});
    size_t found = stringText(string).find(stringText(find), static_cast<size_t>(from) - 1);
    releaseString(string);
    releaseString(find);
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

RtString* Mid(RtString* string, int start, int count) {
    check(start < 1, mustBeAboveZero, {string});
    RtString* result = editable(string);
    std::string& text = result->text;
    size_t index = std::min(static_cast<size_t>(start) - 1, text.size());
    text.erase(0, index);
    if (count >= 0 && static_cast<size_t>(count) < text.size()) text.resize(static_cast<size_t>(count));
    return result;
}

RtString* Upper(RtString* string) {
    RtString* result = editable(string);
    for (char& c : result->text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

RtString* Lower(RtString* string) {
    RtString* result = editable(string);
    for (char& c : result->text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

RtString* Trim(RtString* string) {
    RtString* result = editable(string);
    std::string& text = result->text;
    size_t last = text.size();
    while (last > 0 && !isGraphic(static_cast<unsigned char>(text[last - 1]))) --last;
    size_t first = 0;
    while (first < last && !isGraphic(static_cast<unsigned char>(text[first]))) ++first;
    text.resize(last);
    text.erase(0, first);
    return result;
}

RtString* LSet(RtString* string, int size) {
    check(size < 0, mustBePositive, {string});
    requireLength(static_cast<uint64_t>(size), {string});
    RtString* result = editable(string);
    growText([&] { result->text.resize(static_cast<size_t>(size), ' '); });
    return result;
}

RtString* RSet(RtString* string, int size) {
    check(size < 0, mustBePositive, {string});
    requireLength(static_cast<uint64_t>(size), {string});
    RtString* result = editable(string);
    std::string& text = result->text;
    size_t wanted = static_cast<size_t>(size);
    if (wanted < text.size()) text.erase(0, text.size() - wanted);
    else growText([&] { text.insert(0, wanted - text.size(), ' '); });
    return result;
}

RtString* Chr(int ascii) { return newString(std::string(1, static_cast<char>(ascii & 0xFF))); }

int Asc(RtString* string) {
    std::string_view text = stringText(string);
    int code = text.empty() ? -1 : static_cast<unsigned char>(text[0]);
    releaseString(string);
    return code;
}

int Len(RtString* string) {
    int length = static_cast<int>(stringText(string).size());
    releaseString(string);
    return length;
}

// The digits of a 32-bit value in a power-of-two base, lowest first into fixed places: negative values
// show their two's complement.
static RtString* fixedDigits(uint32_t value, int bitsPerDigit, int places) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(places), '0');
    for (int i = places - 1; i >= 0; --i, value >>= bitsPerDigit) text[i] = digits[value & ((1u << bitsPerDigit) - 1)];
    return newString(text);
}

RtString* Hex(int value) { return fixedDigits(static_cast<uint32_t>(value), 4, 8); }

RtString* Bin(int value) { return fixedDigits(static_cast<uint32_t>(value), 1, 32); }

// The clock's date or time in the C locale's words, whatever locale the process runs in.
static RtString* localTimeText(const char* format) {
    std::tm local = runClock().calendar();
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char text[64];
    size_t length = strftime_l(text, sizeof text, format, &local, cLocale);
    return newString(std::string_view(text, length));
}

RtString* CurrentDate() { return localTimeText("%d %b %Y"); }

RtString* CurrentTime() { return localTimeText("%H:%M:%S"); }
