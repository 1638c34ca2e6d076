// Banks: growth and capacity, value layouts, overlapping copies, checked offsets, and file transfers.
#include <functional>

#include "io/bank.h"
#include "io/bank_commands.h"
#include "io/filesystem_commands.h"
#include "io/stream_commands.h"
#include "io_test_support.h"

using namespace io_test;

namespace {

// Adds helpers that build and read banks through the public commands, plus a look at the capacity,
// which no command reports.
class BankTest : public IoTest {
protected:
    // A bank handle is the bank's address.
    static const Bank& bankOf(int handle) { return *reinterpret_cast<const Bank*>(static_cast<uintptr_t>(handle)); }

    // Copies a bank's bytes out with PeekByte, so the result holds exactly BankSize bytes.
    static Bytes bytesOf(int bank) {
        Bytes bytes;
        for (int i = 0; i < BankSize(bank); ++i) bytes.push_back(static_cast<uint8_t>(PeekByte(bank, i)));
        return bytes;
    }

    static int bankWith(const Bytes& bytes) {
        int bank = CreateBank(static_cast<int>(bytes.size()));
        for (size_t i = 0; i < bytes.size(); ++i) PokeByte(bank, static_cast<int>(i), bytes[i]);
        return bank;
    }
};

TEST_F(BankTest, CreationRoundsTheCapacityAndZeroesTheBytes) {
    struct Case {
        int size, expectedSize, capacity;
    } cases[] = {{10, 10, 16}, {0, 0, 0}, {16, 16, 16}, {17, 17, 32}, {-5, 0, 0}};
    for (const Case& c : cases) {
        int bank = CreateBank(c.size);
        EXPECT_EQ(BankSize(bank), c.expectedSize) << c.size;
        EXPECT_EQ(bankOf(bank).capacity, c.capacity) << c.size;
        EXPECT_EQ(bytesOf(bank), Bytes(c.expectedSize, 0));
        FreeBank(bank);
    }
}

// Growth goes by half again, at least to the size asked, in steps of 16; shrinking keeps the capacity and
// the bytes, and growing again clears the bytes that come back into use.
TEST_F(BankTest, ResizingFollowsTheGrowthRule) {
    int bank = CreateBank(16);
    struct Step {
        int size, capacity;
    } steps[] = {{20, 32}, {8, 32}, {20, 32}, {100, 112}, {112, 112}, {113, 176}, {0, 176}};
    for (const Step& step : steps) {
        // Filling the live bytes with 0xAA before each resize makes any byte that growth failed to
        // clear show up.
        for (int i = 0; i < BankSize(bank); ++i) PokeByte(bank, i, 0xAA);
        int before = BankSize(bank);
        ResizeBank(bank, step.size);
        EXPECT_EQ(BankSize(bank), step.size);
        EXPECT_EQ(bankOf(bank).capacity, step.capacity) << step.size;
        for (int i = 0; i < step.size; ++i) EXPECT_EQ(PeekByte(bank, i), i < before ? 0xAA : 0) << step.size << " @" << i;
    }
    FreeBank(bank);

    int empty = CreateBank(0);
    ResizeBank(empty, 1);
    // Half again of 0 is 0, so the asked size 1 decides and rounds up to 16.
    EXPECT_EQ(bankOf(empty).capacity, 16);
}

TEST_F(BankTest, PokesAndPeeksUseTheStreamLayouts) {
    int bank = CreateBank(8);
    PokeInt(bank, 0, -2);
    // Values are little-endian: −2 is stored as 254, 255, 255, 255, and PeekShort reads the low
    // two bytes unsigned as 65534.
    EXPECT_EQ(bytesOf(bank), (Bytes{254, 255, 255, 255, 0, 0, 0, 0}));
    EXPECT_EQ(PeekShort(bank, 0), 65534);
    EXPECT_EQ(PeekInt(bank, 0), -2);
    PokeShort(bank, 4, 70000);
    // Short and byte pokes keep only the low bits: 70000 − 65536 = 4464, and likewise 300 − 256 =
    // 44.
    EXPECT_EQ(PeekShort(bank, 4), 4464);
    EXPECT_EQ(PeekByte(bank, 6), 0);
    PokeByte(bank, 7, 300);
    EXPECT_EQ(PeekByte(bank, 7), 44);
    PokeFloat(bank, 1, 1.5f);  // any offset, aligned or not
    EXPECT_EQ(PeekFloat(bank, 1), 1.5f);
    // 0x3FC00000 is the IEEE 754 single-precision pattern of 1.5, read back as an int from the
    // same unaligned offset.
    EXPECT_EQ(PeekInt(bank, 1), 0x3FC00000);
    FreeBank(bank);
}

TEST_F(BankTest, CopyBankHandlesOverlap) {
    struct Case {
        int from, to, count;
        Bytes expected;
    } cases[] = {
        {0, 1, 4, {1, 1, 2, 3, 4, 6, 7, 8}},
        {1, 0, 4, {2, 3, 4, 5, 5, 6, 7, 8}},
        {2, 2, 3, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, 4, 4, {1, 2, 3, 4, 1, 2, 3, 4}},
        {3, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // Overlapping ranges copy as if through a temporary: moving bytes 0 to 3 one place right gives
    // 1, 1, 2, 3, 4, with no repeated first byte.
    for (const Case& c : cases) {
        int bank = bankWith({1, 2, 3, 4, 5, 6, 7, 8});
        CopyBank(bank, c.from, bank, c.to, c.count);
        EXPECT_EQ(bytesOf(bank), c.expected) << c.from << "->" << c.to;
        FreeBank(bank);
    }
    int source = bankWith({1, 2, 3});
    int target = CreateBank(5);
    CopyBank(source, 0, target, 2, 3);
    EXPECT_EQ(bytesOf(target), (Bytes{0, 0, 1, 2, 3}));
}

TEST_F(BankTest, DebugModeReportsHandlesAndOffsets) {
    int bank = CreateBank(8);
    int other = CreateBank(4);
    int gone = CreateBank(4);
    FreeBank(gone);
    int file = WriteFile(arg("out.bin"));
    // From here, a bad handle, a freed bank or an out-of-range span raises a runtime error.
    // runtimeErrorOf returns its message, or nothing when the call passes.
    debugMode = true;
    struct Case {
        const char* name;
        std::function<void()> use;
        const char* error;
    } cases[] = {
        {"PeekInt at size - 3", [&] { PeekInt(bank, 5); }, "Offset out of range"},
        {"PokeInt at size - 3", [&] { PokeInt(bank, 5, 1); }, "Offset out of range"},
        {"PeekByte at -1", [&] { PeekByte(bank, -1); }, "Offset out of range"},
        {"PeekShort at size - 1", [&] { PeekShort(bank, 7); }, "Offset out of range"},
        {"PokeFloat past the end", [&] { PokeFloat(bank, 8, 1.0f); }, "Offset out of range"},
        {"CopyBank source range", [&] { CopyBank(bank, 6, other, 0, 4); }, "Offset out of range"},
        {"CopyBank target range", [&] { CopyBank(bank, 0, other, 1, 4); }, "Offset out of range"},
        {"CopyBank negative count", [&] { CopyBank(bank, 4, other, 0, -3); }, "Offset out of range"},
        {"ReadBytes range", [&] { ReadBytes(bank, file, 4, 5); }, "Offset out of range"},
        {"WriteBytes stream", [&] { WriteBytes(bank, 12345, 0, 4); }, "Stream does not exist"},
        {"PeekInt freed bank", [&] { PeekInt(gone, 0); }, "vnBank does not exist"},
        {"BankSize freed bank", [&] { BankSize(gone); }, "vnBank does not exist"},
        {"CopyBank freed target", [&] { CopyBank(bank, 0, gone, 0, 1); }, "vnBank does not exist"},
        {"CallDLL freed bank", [&] { CallDLL(nullptr, nullptr, gone, 0); }, "vnBank does not exist"},
        {"PeekInt at size - 4", [&] { PeekInt(bank, 4); }, nullptr},
        {"CopyBank to the end", [&] { CopyBank(bank, 0, other, 0, 4); }, nullptr},
        {"FreeBank freed bank", [&] { FreeBank(gone); }, nullptr},
    };
    // An int at 5 in an 8-byte bank needs bytes 5 to 8 and fails, while one at 4 fits exactly.
    // Freeing a freed bank is not reported, but every other use of it here is, including CallDLL.
    for (const Case& c : cases) {
        std::optional<std::string> expected;
        if (c.error) expected = c.error;
        EXPECT_EQ(runtimeErrorOf(c.use), expected) << c.name;
    }
    CloseFile(file);
}

// Without debug mode nothing is reported, and nothing outside a bank is touched: a neighbouring bank keeps
// its bytes whatever the offsets and counts.
TEST_F(BankTest, WithoutDebugModeAccessesOutsideABankDoNothing) {
    int bank = bankWith({1, 2, 3, 4});
    int neighbour = bankWith({5, 6, 7, 8});
    int gone = CreateBank(4);
    FreeBank(gone);
    // An int at 2 would cover bytes 2 to 5 of a 4-byte bank, so it is dropped whole rather than
    // written in part.
    PokeInt(bank, 2, -1);
    PokeByte(bank, -1, 0);
    // Offsets and counts near the int maximum would overflow when a length is added, yet these
    // pokes and copies also leave every byte alone.
    PokeInt(bank, 0x7FFFFFFE, 0);
    CopyBank(neighbour, 0, bank, 1, 4);
    CopyBank(bank, 0, neighbour, 0, -1);
    CopyBank(bank, 0, neighbour, 0x7FFFFFFF, 0x7FFFFFFF);
    PokeInt(gone, 0, 1);
    EXPECT_EQ(PeekInt(bank, 1), 0);
    // A freed bank reads as 0, with size 0, instead of failing.
    EXPECT_EQ(PeekInt(gone, 0), 0);
    EXPECT_EQ(BankSize(gone), 0);
    EXPECT_EQ(bytesOf(bank), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(bytesOf(neighbour), (Bytes{5, 6, 7, 8}));
    int file = WriteFile(arg("out.bin"));
    EXPECT_EQ(WriteBytes(bank, file, 2, 3), 0);
    EXPECT_EQ(WriteBytes(bank, 12345, 0, 4), 0);
    CloseFile(file);
    EXPECT_TRUE(fileBytes("out.bin").empty());
}

// Transfers larger than the file buffer, and a read that finds fewer bytes than asked.
TEST_F(BankTest, BytesGoToFilesAndBack) {
    Bytes data(10000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    int source = bankWith(data);
    int file = WriteFile(arg("bank.bin"));
    // A leading byte shifts the data by one, so the file holds 10001 bytes.
    WriteByte(file, 0);
    EXPECT_EQ(WriteBytes(source, file, 0, 10000), 10000);
    CloseFile(file);

    int target = CreateBank(12000);
    file = ReadFile(arg("bank.bin"));
    // Asking for 12000 bytes returns the 10001 the file had, and the rest of the target keeps its
    // zeroes.
    EXPECT_EQ(ReadBytes(target, file, 0, 12000), 10001);
    CloseFile(file);
    Bytes read = bytesOf(target);
    EXPECT_EQ(Bytes(read.begin() + 1, read.begin() + 10001), data);
    EXPECT_EQ(Bytes(read.begin() + 10001, read.end()), Bytes(1999, 0));
}

}  // namespace
