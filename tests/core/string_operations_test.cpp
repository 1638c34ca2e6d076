// The internal string operations through their registered entry points, and the pool behind them.
#include "core/string_operations.h"

#include "core_test_support.h"

using namespace core_test;

namespace {

// Fixture holding a typed pointer to each internal string operation, fetched by its registered
// name when the fixture is built.
class StringOperations : public CoreTest {
protected:
    RtString* (*strConst)(const char*) = registered<RtString*(const char*)>("_vnStrConst");
    RtString* (*strLoad)(RtString**) = registered<RtString*(RtString**)>("_vnStrLoad");
    void (*strRelease)(RtString*) = registered<void(RtString*)>("_vnStrRelease");
    void (*strStore)(RtString**, RtString*) = registered<void(RtString**, RtString*)>("_vnStrStore");
    int (*strCompare)(RtString*, RtString*) = registered<int(RtString*, RtString*)>("_vnStrCompare");
    RtString* (*strConcat)(RtString*, RtString*) = registered<RtString*(RtString*, RtString*)>("_vnStrConcat");
    int (*strToInt)(RtString*) = registered<int(RtString*)>("_vnStrToInt");
    RtString* (*strFromInt)(int) = registered<RtString*(int)>("_vnStrFromInt");
    float (*strToFloat)(RtString*) = registered<float(RtString*)>("_vnStrToFloat");
    RtString* (*strFromFloat)(float) = registered<RtString*(float)>("_vnStrFromFloat");
    RtString* (*appendText)(RtString*, const char*) = registered<RtString*(RtString*, const char*)>("_vnStrAppendText");
    RtString* (*appendInt)(RtString*, int) = registered<RtString*(RtString*, int)>("_vnStrAppendInt");
    RtString* (*appendFloat)(RtString*, float) = registered<RtString*(RtString*, float)>("_vnStrAppendFloat");
    RtString* (*appendPieces)(RtString*, const char*, ...) = registered<RtString*(RtString*, const char*, ...)>("_vnStrAppendPieces");

    RtString* make(std::string_view text) { return newString(text); }
};

}  // namespace

// Const makes a new node and Release frees it, so the count returns to where it was. Load never
// hands out the variable's own node: an unassigned variable gives a new empty string, otherwise a
// separate copy that can change without touching the variable. Store releases the old value and
// keeps one live string per assigned variable. Storing null leaves none, and Release accepts null.
TEST_F(StringOperations, ConstAndLoadMakeCopies) {
    int before = activeStringCount();
    strRelease(strConst("hello"));
    EXPECT_EQ(activeStringCount(), before);

    RtString* variable = nullptr;
    RtString* empty = strLoad(&variable);
    ASSERT_NE(empty, nullptr);  // never assigned: a new empty string the caller must release
    EXPECT_EQ(take(empty), "");

    strStore(&variable, strConst("abc"));
    RtString* copy = strLoad(&variable);
    EXPECT_NE(copy, variable);
    copy->text += "!";
    EXPECT_EQ(stringText(variable), "abc");
    EXPECT_EQ(take(copy), "abc!");
    strStore(&variable, strConst("xyz"));  // releases "abc"
    EXPECT_EQ(activeStringCount(), before + 1);
    strStore(&variable, nullptr);
    EXPECT_EQ(activeStringCount(), before);
    strRelease(nullptr);
}

// The result is -1, 0 or 1 by bytes read unsigned, so 0xC8 sorts after 'z' and 'Z' before 'a'. A
// prefix sorts first, and null compares as the empty text.
TEST_F(StringOperations, CompareOrdersUnsignedBytes) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"", "a", -1}, {"a", "", 1}, {"", "", 0}, {"abc", "abc", 0}, {"abc", "abd", -1},
        {"abc", "ab", 1}, {"ab", "abc", -1}, {"\xC8", "z", 1}, {"Z", "a", -1}, {"a", "A", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(strCompare(make(c.a), make(c.b)), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(strCompare(nullptr, make("")), 0);
    EXPECT_EQ(strCompare(nullptr, make("x")), -1);
    std::string zeros("a\0b", 3), zerosLonger("a\0c", 3);
    // The two texts differ only in the byte after the zero, so the comparison uses full lengths.
    EXPECT_EQ(strCompare(make(zeros), make(zerosLonger)), -1);  // bytes after a zero still count
}

// Concat appends onto the first node and returns it. With a null first it returns the second node
// itself, and with a null second it returns the first unchanged. Zero and 0xFF bytes are kept.
TEST_F(StringOperations, ConcatExtendsTheFirstNode) {
    RtString* a = make("foo");
    RtString* joined = strConcat(a, make("bar"));
    EXPECT_EQ(joined, a);
    EXPECT_EQ(take(joined), "foobar");
    RtString* b = make("tail");
    EXPECT_EQ(strConcat(nullptr, b), b);
    EXPECT_EQ(take(b), "tail");
    EXPECT_EQ(take(strConcat(make("x"), nullptr)), "x");
    std::string binary("\0\xFF", 2);
    EXPECT_EQ(take(strConcat(make(binary), make(binary))), binary + binary);
}

// ToInt skips leading spaces and ignores trailing text, and 2147483648 wraps to the most negative
// int. A null string gives 0 for both conversions.
TEST_F(StringOperations, NumberConversions) {
    EXPECT_EQ(strToInt(make(" -42 apples")), -42);
    EXPECT_EQ(strToInt(make("2147483648")), -2147483647 - 1);
    EXPECT_EQ(strToInt(nullptr), 0);
    EXPECT_EQ(strToFloat(make("2.5e1")), 25.0f);
    EXPECT_EQ(strToFloat(nullptr), 0.0f);
    EXPECT_EQ(take(strFromInt(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(take(strFromFloat(123456789.0f)), "1.23457e+008");
    EXPECT_EQ(take(strFromFloat(0.1f)), "0.1");
}

// Appending a piece gives what joining with the piece's string gives, with the same strings alive after.
TEST_F(StringOperations, AppendsJoinPiecesAsConcatWould) {
    int before = activeStringCount();
    RtString* a = make("x");
    EXPECT_EQ(appendText(a, "yz"), a);
    // Int and float pieces land on the same node: "xyz", then "-2147483648", then 0.1 written the
    // way FromFloat writes it.
    EXPECT_EQ(take(appendFloat(appendInt(a, -2147483647 - 1), 0.1f)), "xyz-21474836480.1");
    EXPECT_EQ(take(appendText(nullptr, "new")), "new");
    EXPECT_EQ(take(appendInt(nullptr, 0)), "0");
    // A null start makes a new string. The denormal must read exactly as FromFloat prints it.
    EXPECT_EQ(take(appendFloat(nullptr, -1.5e-40f)), take(strFromFloat(-1.5e-40f)));
    // Every string made here, FromFloat's result included, must be gone by now.
    EXPECT_EQ(activeStringCount(), before);
}

TEST_F(StringOperations, AppendPiecesTakesEachKindInTurn) {
    int before = activeStringCount();
    uint32_t half = 0x3F000000;  // 0.5, passed as its bits
    RtString* result = appendPieces(make("a"), "TITFS", "b", -7, "", half, make("tail"));
    EXPECT_EQ(take(result), "ab-70.5tail");
    // More than the gathering buffer holds, in texts and in numbers, and from nothing.
    std::string longText(300, 'L'), expected;
    // Starting from null, each round adds 300 letters, a nine-digit number and a semicolon. That
    // is 310 bytes per round, 12,400 in all.
    RtString* many = nullptr;
    for (int i = 0; i < 40; ++i) {
        many = appendPieces(many, "TIT", longText.c_str(), 123456789 + i, ";");
        expected += longText + std::to_string(123456789 + i) + ";";
    }
    EXPECT_EQ(take(many), expected);
    // A null S piece adds nothing, so only the 5 is appended.
    EXPECT_EQ(take(appendPieces(nullptr, "SI", nullptr, 5)), "5");
    EXPECT_EQ(activeStringCount(), before);
}

// 512 strings need at most one new block, and fewer if the current block has free nodes. The 513th
// needs exactly one more. After all 513 are released, as many new strings fit in the freed nodes,
// so the block count stays the same.
TEST_F(StringOperations, PoolGrowsByBlocksOf512) {
    size_t blocksBefore = trackedBlockCount();
    RtString* strings[513];
    for (int i = 0; i < 512; ++i) strings[i] = make("s");
    size_t afterOneBlock = trackedBlockCount();
    EXPECT_LE(afterOneBlock, blocksBefore + 1);
    strings[512] = make("t");
    EXPECT_EQ(trackedBlockCount(), afterOneBlock + 1);  // the 513th takes a second block
    for (RtString* s : strings) releaseString(s);
    for (int i = 0; i < 513; ++i) strings[i] = make("again");  // released nodes are reused
    EXPECT_EQ(trackedBlockCount(), afterOneBlock + 1);
    for (RtString* s : strings) releaseString(s);
}

TEST_F(StringOperations, DestructionReleasesLiveStrings) {
    // These strings are never released. basic_destroy must free each one and every block, which is
    // why the fixture recreates the runtime afterwards.
    for (int i = 0; i < 1000; ++i) make(std::string(100, 'x'));  // long enough to own heap memory
    EXPECT_GE(activeStringCount(), 1000);
    basic_destroy();
    EXPECT_EQ(activeStringCount(), 0);
    EXPECT_EQ(trackedBlockCount(), 0u);
    ASSERT_TRUE(basic_create());
}

// Under a 64 MiB cap, a = a + a starting from 1 MiB runs until an allocation fails. The variable
// must have reached at least 8 MiB by then. basic_destroy must still reclaim every string,
// including any left by the interrupted step.
TEST_F(StringOperations, StringsTooLongForMemoryEndTheRunWithOutOfMemory) {
    if (underAddressSanitizer()) GTEST_SKIP() << hugeRequestSkip;
    AddressSpaceCap cap(64 << 20);
    RtString* variable = nullptr;
    strStore(&variable, make(std::string(1 << 20, 'x')));
    // a = a + a until memory runs out, in the operations compiled code calls: two loads and a concat.
    auto doubling = [&] {
        for (;;) strStore(&variable, strConcat(strLoad(&variable), strLoad(&variable)));
    };
    EXPECT_EQ(runtimeErrorOf(doubling).value_or("none"), "Out of memory");
    EXPECT_GE(stringText(variable).size(), 8u << 20);
    basic_destroy();  // the end of the run gives back what the error left
    EXPECT_EQ(activeStringCount(), 0);
    ASSERT_TRUE(basic_create());
}
