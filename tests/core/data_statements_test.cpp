// Reading data statements through the registered entry points.
#include "compiled_data.h"
#include "core/data_statements.h"
#include "core_test_support.h"

using namespace core_test;

namespace {

class DataStatements : public CoreTest {
protected:
    // restore and the three readers share one read position. restore sets it to an item, and each
    // read consumes one item whatever its kind.
    void (*restore)(const DataItem*) = registered<void(const DataItem*)>("_vnRestore");
    int (*readInt)() = registered<int()>("_vnReadInt");
    float (*readFloat)() = registered<float()>("_vnReadFloat");
    RtString* (*readStr)() = registered<RtString*()>("_vnReadStr");
};

// The item stores the text's address in its 32-bit value field, tagged as a C string.
DataItem textItem(const char* text) { return {CStringTag, reinterpret_cast<uint32_t>(text)}; }

}  // namespace

TEST_F(DataStatements, EachKindReadAsEachType) {
    // The {0, 0} item ends the table. Reading as int truncates floats toward zero (2.7 gives 2 and
    // -2.7 gives -2), and it takes only the leading digits of text, so "12abc" gives 12.
    const DataItem table[] = {
        {IntTag, 5}, {FloatTag, floatBits(2.7f)}, {FloatTag, floatBits(-2.7f)}, textItem("12abc"), {0, 0},
    };
    restore(table);
    EXPECT_EQ(readInt(), 5);
    EXPECT_EQ(readInt(), 2);
    EXPECT_EQ(readInt(), -2);
    EXPECT_EQ(readInt(), 12);
    restore(table);
    EXPECT_EQ(readFloat(), 5.0f);
    EXPECT_EQ(readFloat(), 2.7f);
    EXPECT_EQ(readFloat(), -2.7f);
    EXPECT_EQ(readFloat(), 12.0f);
    restore(table);
    EXPECT_EQ(take(readStr()), "5");
    EXPECT_EQ(take(readStr()), "2.7");
    EXPECT_EQ(take(readStr()), "-2.7");
    EXPECT_EQ(take(readStr()), "12abc");
    const DataItem half[] = {{FloatTag, floatBits(0.5f)}, {0, 0}};
    restore(half);
    EXPECT_EQ(take(readStr()), "0.5");
}

TEST_F(DataStatements, OutOfDataStaysUntilRestore) {
    const DataItem table[] = {{IntTag, 1}, {IntTag, 2}, {0, 0}};
    // Reading resumes from whatever item restore points at, so the first item is skipped. Once the
    // terminator is reached, every read fails until the next restore.
    restore(table + 1);  // a label's position inside the table
    EXPECT_EQ(readInt(), 2);
    EXPECT_EQ(runtimeErrorOf([&] { readInt(); }).value_or(""), "Out of data");
    EXPECT_EQ(runtimeErrorOf([&] { readStr(); }).value_or(""), "Out of data");
    restore(table);
    EXPECT_EQ(readInt(), 1);
}

TEST_F(DataStatements, BadTagStopsReadingOnIt) {
    const DataItem table[] = {{IntTag, 1}, {3, 0}, {IntTag, 2}, {0, 0}};
    restore(table);
    EXPECT_EQ(readInt(), 1);
    // The unknown tag 3 is not consumed. The following read fails on the same item instead of
    // moving on to {IntTag, 2}.
    EXPECT_EQ(runtimeErrorOf([&] { readFloat(); }).value_or(""), "Bad data type");
    EXPECT_EQ(runtimeErrorOf([&] { readInt(); }).value_or(""), "Bad data type");
}

TEST_F(DataStatements, ReadingBeforeAnyRestoreIsOutOfData) {
    EXPECT_EQ(runtimeErrorOf([&] { readInt(); }).value_or(""), "Out of data");
}

TEST_F(DataStatements, OutOfRangeFloatsTruncateLikeTheProcessor) {
    const DataItem table[] = {{FloatTag, floatBits(3e9f)}, {FloatTag, floatBits(-2147483648.0f)}, {0, 0}};
    restore(table);
    // 3e9 lies beyond the int32 range and comes out as -2147483648, the value the processor's
    // truncating conversion gives for out-of-range input. -2147483648.0f is exact and converts to
    // the same number.
    EXPECT_EQ(readInt(), -2147483647 - 1);
    EXPECT_EQ(readInt(), -2147483647 - 1);
}
