// The string commands through their registered entry points.
#include <malloc.h>

#include <functional>
#include <regex>

#include "core_test_support.h"

using namespace core_test;

namespace {

// Fixture for the string commands. registered<Sig>(name) gives the command registered under that
// name as a function of type Sig, and s() builds an argument inline with newString.
class StringLibrary : public CoreTest {
protected:
    RtString* s(std::string_view text) { return newString(text); }

    using Unary = RtString*(RtString*);
    using WithCount = RtString*(RtString*, int);
};

}  // namespace

// Each row is command, text, count and result. Left and Right return the whole text when the count
// is past its length. LSet and RSet space-pad or cut to exactly size, and RSet keeps the right
// end, so "abcdef" at 2 gives "ef". String repeats, giving "" for zero or negative counts.
TEST_F(StringLibrary, CuttingAndPadding) {
    const struct {
        const char* command;
        const char* text;
        int count;
        const char* expected;
    } cases[] = {
        {"$Left$string%count", "abc", 10, "abc"},   {"$Left$string%count", "abc", 2, "ab"},
        {"$Left$string%count", "abc", 0, ""},       {"$Right$string%count", "abc", 0, ""},
        {"$Right$string%count", "abcdef", 2, "ef"}, {"$Right$string%count", "abc", 9, "abc"},
        {"$LSet$string%size", "ab", 4, "ab  "},     {"$LSet$string%size", "abcdef", 2, "ab"},
        {"$RSet$string%size", "ab", 4, "  ab"},     {"$RSet$string%size", "abcdef", 2, "ef"},
        {"$LSet$string%size", "", 0, ""},           {"$String$string%repeat", "ab", 3, "ababab"},
        {"$String$string%repeat", "ab", 0, ""},     {"$String$string%repeat", "ab", -4, ""},
    };
    // Command and text go into the failure message so a failing row can be told from the others.
    for (const auto& c : cases)
        EXPECT_EQ(take(registered<WithCount>(c.command)(s(c.text), c.count)), c.expected) << c.command << " " << c.text;
    // A null string argument counts as an empty text, so Left gives "" and RSet pads nothing out
    // to two spaces.
    EXPECT_EQ(take(registered<WithCount>("$Left$string%count")(nullptr, 3)), "");
    EXPECT_EQ(take(registered<WithCount>("$RSet$string%size")(nullptr, 2)), "  ");
}

// Upper hands back the very node it was given, changed in place. The caller's pointer therefore
// sees "HELLO" without taking the result.
TEST_F(StringLibrary, ResultIsTheArgumentChangedInPlace) {
    RtString* text = s("Hello");
    EXPECT_EQ(registered<Unary>("$Upper$string")(text), text);
    EXPECT_EQ(take(text), "HELLO");
}

// Start is 1-based, and count -1, the default in the registered name, means up to the end. On
// "abcdef", start 3 count 2 gives "cd". A start of 7 or 100 gives "", and a count of 100 is cut
// back to the text's end.
TEST_F(StringLibrary, Mid) {
    auto mid = registered<RtString*(RtString*, int, int)>("$Mid$string%start%count=-1");
    const struct {
        int start, count;
        const char* expected;
    } cases[] = {{3, 2, "cd"}, {3, -1, "cdef"}, {7, -1, ""}, {1, 100, "abcdef"}, {6, 1, "f"}, {100, 5, ""}, {2, 0, ""}};
    for (const auto& c : cases) EXPECT_EQ(take(mid(s("abcdef"), c.start, c.count)), c.expected) << c.start << "," << c.count;
}

// Returns a 1-based position, or 0 when nothing is found. An empty find matches at the start
// itself while that is at most length + 1, so 7 on "abcabc" gives 7 and 8 gives 0. Matches may
// overlap, so "aa" in "aaa" from 2 is found at 2.
TEST_F(StringLibrary, Instr) {
    auto instr = registered<int(RtString*, RtString*, int)>("%Instr$string$find%from=1");
    const struct {
        const char* text;
        const char* find;
        int from, expected;
    } cases[] = {
        {"abcabc", "bc", 3, 5}, {"abcabc", "bc", 1, 2}, {"abcabc", "", 1, 1}, {"abcabc", "", 7, 7},
        {"abcabc", "", 8, 0},   {"abcabc", "x", 1, 0},  {"abcabc", "bc", 9, 0}, {"", "", 1, 1},
        {"aaa", "aa", 2, 2},    {"abc", "abcd", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instr(s(c.text), s(c.find), c.from), c.expected) << c.text << " / " << c.find << " from " << c.from;
}

// Occurrences are replaced left to right and inserted text is not searched again, so "aaa" with a
// to aa gives six a's. An empty from, or one longer than the text, leaves the text as it was.
TEST_F(StringLibrary, Replace) {
    auto replace = registered<RtString*(RtString*, RtString*, RtString*)>("$Replace$string$from$to");
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"hello world", "o", "0", "hell0 w0rld"}, {"abcabc", "bc", "", "aa"},
        {"abc", "", "x", "abc"},      {"abc", "abcd", "x", "abc"},            {"xyx", "x", "xyx", "xyxyxyx"},
        {"", "a", "b", ""},           {"abcabc", "abc", "", ""},             {"aXbXc", "X", "--", "a--b--c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(take(replace(s(c.text), s(c.from), s(c.to))), c.expected) << c.text << ": " << c.from << " -> " << c.to;
    // A long text with an occurrence at every byte.
    RtString* text = s(std::string(1 << 20, 'a'));
    // Each of the 1,048,576 bytes is a match, so the result is 2 MiB of "bc". It must still come
    // back in the node that was passed in.
    EXPECT_EQ(replace(text, s("a"), s("bc")), text);
    EXPECT_EQ(take(text), [] {
        std::string expected;
        for (int i = 0; i < 1 << 20; ++i) expected += "bc";
        return expected;
    }());
}

// Case changes touch only ASCII letters, so 0xE9, 0xFF and 0xC9 pass through. Trim removes from
// both ends every byte that is not graphic, which includes control codes, DEL and bytes above 127.
// An all-blank or empty text therefore trims to "".
TEST_F(StringLibrary, CaseAndTrim) {
    const struct {
        const char* command;
        std::string text, expected;
    } cases[] = {
        {"$Upper$string", "aBz\xE9\xFF!", "ABZ\xE9\xFF!"},
        {"$Lower$string", "AbZ\xC9@[", "abz\xC9@["},
        {"$Trim$string", " \t hi there\r\n", "hi there"},
        {"$Trim$string", " \t \t", ""},
        {"$Trim$string", "\x01x\x7F", "x"},
        {"$Trim$string", "\xA0x\xA0", "x"},  // bytes above 127 are not graphic
        {"$Trim$string", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(take(registered<Unary>(c.command)(s(c.text))), c.expected) << c.command;
}

// Chr keeps only the low byte of its code: 256 + 66 gives "B", and 0 gives a one-byte string
// holding a zero. Asc reads the first byte unsigned, so 0xC8 gives 200, and it gives -1 for an
// empty or null string. Len counts embedded zeros and gives 0 for null.
TEST_F(StringLibrary, CharactersAndCodes) {
    auto chr = registered<RtString*(int)>("$Chr%ascii");
    auto asc = registered<int(RtString*)>("%Asc$string");
    auto len = registered<int(RtString*)>("%Len$string");
    EXPECT_EQ(take(chr(65)), "A");
    EXPECT_EQ(take(chr(0)), std::string(1, '\0'));
    EXPECT_EQ(take(chr(256 + 66)), "B");
    EXPECT_EQ(asc(s("")), -1);
    EXPECT_EQ(asc(nullptr), -1);
    EXPECT_EQ(asc(s("\xC8z")), 200);
    EXPECT_EQ(len(s(std::string("a\0b", 3))), 3);
    EXPECT_EQ(len(nullptr), 0);
}

// Both print all 32 bits as unsigned, zero-padded to 8 hex or 32 binary digits. So -1 is eight
// F's, and the most negative int is a 1 followed by 31 zeros.
TEST_F(StringLibrary, HexAndBin) {
    auto hex = registered<RtString*(int)>("$Hex%value");
    auto bin = registered<RtString*(int)>("$Bin%value");
    EXPECT_EQ(take(hex(255)), "000000FF");
    EXPECT_EQ(take(hex(-1)), "FFFFFFFF");
    EXPECT_EQ(take(hex(0x12AB34CD)), "12AB34CD");
    EXPECT_EQ(take(bin(5)), std::string(29, '0') + "101");
    EXPECT_EQ(take(bin(-2147483647 - 1)), "1" + std::string(31, '0'));
}

// The values come from the clock, so only the shapes are checked: two-digit day, English month
// abbreviation, four-digit year and a 24-hour time.
TEST_F(StringLibrary, DateAndTime) {
    std::string date = take(registered<RtString*()>("$CurrentDate")());
    std::string time = take(registered<RtString*()>("$CurrentTime")());
    EXPECT_TRUE(std::regex_match(date, std::regex("\\d\\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4}"))) << date;
    EXPECT_TRUE(std::regex_match(time, std::regex("([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d"))) << time;
}

// A negative count is a runtime error for Left, Right, LSet and RSet, while String takes it as
// empty. A size or repeat of two billion ends in "Out of memory". value_or("none") turns a call
// that raised no error into a visible mismatch.
TEST_F(StringLibrary, CountErrors) {
    const struct {
        const char* command;
        int count;
        const char* error;
    } cases[] = {
        {"$Left$string%count", -1, "parameter must be positive"},
        {"$Right$string%count", -1, "parameter must be positive"},
        {"$LSet$string%size", -1, "parameter must be positive"},
        {"$RSet$string%size", -5, "parameter must be positive"},
        {"$LSet$string%size", 2000000000, "Out of memory"},
        {"$String$string%repeat", 2000000000, "Out of memory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runtimeErrorOf([&] { registered<WithCount>(c.command)(s("ab"), c.count); }).value_or("none"), c.error)
            << c.command;
    auto mid = registered<RtString*(RtString*, int, int)>("$Mid$string%start%count=-1");
    // Mid and Instr reject a start of 0 with a message of their own.
    EXPECT_EQ(runtimeErrorOf([&] { mid(s("ab"), 0, 1); }).value_or("none"), "parameter must be greater than 0");
    auto instr = registered<int(RtString*, RtString*, int)>("%Instr$string$find%from=1");
    EXPECT_EQ(runtimeErrorOf([&] { instr(s("ab"), s("b"), 0); }).value_or("none"), "parameter must be greater than 0");
}

TEST_F(StringLibrary, ErrorsLeaveNoMemoryBehind) {
    // A runtime error jumps past every destructor: nothing the command copied may be alive at that point.
    const std::string longText(4000, 'a');
    auto instr = registered<int(RtString*, RtString*, int)>("%Instr$string$find%from=1");
    auto repeat = registered<WithCount>("$String$string%repeat");
    // Both calls take 4000-byte texts and then fail: Instr on its zero start, and String on two
    // million repeats.
    const std::function<void()> failing[] = {
        [&] { instr(s(longText), s(longText), 0); },
        [&] { repeat(s(longText), 2000000); },
    };
    for (const auto& call : failing) {
        ASSERT_TRUE(runtimeErrorOf(call));  // the first call's own allocations settle
        // uordblks is the heap's total in-use bytes. Twenty more errors must add less than one
        // 4000-byte text, so no error may keep a copy of its arguments.
        long before = static_cast<long>(mallinfo2().uordblks);
        for (int i = 0; i < 20; ++i) runtimeErrorOf(call);
        EXPECT_LT(static_cast<long>(mallinfo2().uordblks) - before, static_cast<long>(longText.size()))
            << "bytes left behind by twenty errors";
    }
}

// The 64 MiB address-space cap makes requests that the string length allows still impossible to
// meet, and each must end with "Out of memory". In the Replace call, 65,536 matches of 4,096 bytes
// each would need 256 MiB.
TEST_F(StringLibrary, ResultsTooLongForMemoryEndTheRunWithOutOfMemory) {
    if (underAddressSanitizer()) GTEST_SKIP() << hugeRequestSkip;
    AddressSpaceCap cap(64 << 20);
    const int tooMany = 0x3FFFFFF0;  // within the longest string, beyond what the address space holds
    auto replace = registered<RtString*(RtString*, RtString*, RtString*)>("$Replace$string$from$to");
    const std::function<void()> calls[] = {
        [&] { registered<WithCount>("$String$string%repeat")(s("x"), tooMany); },
        [&] { registered<WithCount>("$LSet$string%size")(s("x"), tooMany); },
        [&] { registered<WithCount>("$RSet$string%size")(s("x"), tooMany); },
        [&] { replace(s(std::string(1 << 16, 'a')), s("a"), s(std::string(1 << 12, 'b'))); },
    };
    for (const auto& call : calls) EXPECT_EQ(runtimeErrorOf(call).value_or("none"), "Out of memory");
    // Destroying the runtime must leave no string alive, and the runtime is then created again.
    basic_destroy();  // the end of the run gives back what the errors left
    EXPECT_EQ(activeStringCount(), 0);
    ASSERT_TRUE(basic_create());
}
