// The stream commands: byte layouts, lines, strings from untrusted bytes, copying, and stream handles.
#include <cstring>
#include <functional>

#include "io/filesystem_commands.h"
#include "io/stream_commands.h"
#include "io_test_support.h"
#include "memory_stream.h"
#include "support/address_space_cap.h"
#include "support/sanitizer_build.h"

using namespace io_test;

namespace {

struct LayoutCase {
    const char* name;
    std::function<void(int)> write;
    Bytes bytes;
    std::function<std::string(int)> readBack;
    std::string readValue;
};

std::string asText(int value) { return std::to_string(value); }

const LayoutCase layoutCases[] = {
    {"byte 200", [](int f) { WriteByte(f, 200); }, {200}, [](int f) { return asText(ReadByte(f)); }, "200"},
    {"byte 300", [](int f) { WriteByte(f, 300); }, {44}, [](int f) { return asText(ReadByte(f)); }, "44"},
    {"byte -1", [](int f) { WriteByte(f, -1); }, {255}, [](int f) { return asText(ReadByte(f)); }, "255"},
    {"short 70000", [](int f) { WriteShort(f, 70000); }, {0x70, 0x11}, [](int f) { return asText(ReadShort(f)); }, "4464"},
    {"short -2", [](int f) { WriteShort(f, -2); }, {254, 255}, [](int f) { return asText(ReadShort(f)); }, "65534"},
    {"int -2", [](int f) { WriteInt(f, -2); }, {254, 255, 255, 255}, [](int f) { return asText(ReadInt(f)); }, "-2"},
    {"int", [](int f) { WriteInt(f, 0x12345678); }, {0x78, 0x56, 0x34, 0x12}, [](int f) { return asText(ReadInt(f)); },
     "305419896"},
    {"float 1.5", [](int f) { WriteFloat(f, 1.5f); }, {0, 0, 0xC0, 0x3F},
     [](int f) { return std::to_string(ReadFloat(f)); }, std::to_string(1.5f)},
    {"string abc", [](int f) { WriteString(f, arg("abc")); }, {3, 0, 0, 0, 'a', 'b', 'c'},
     [](int f) { return take(ReadString(f)); }, "abc"},
    {"empty string", [](int f) { WriteString(f, nullptr); }, {0, 0, 0, 0}, [](int f) { return take(ReadString(f)); }, ""},
    {"line x", [](int f) { WriteLine(f, arg("x")); }, {'x', 13, 10}, [](int f) { return take(ReadLine(f)); }, "x"},
};

class StreamTest : public IoTest {};

TEST_F(StreamTest, ValuesHaveTheirByteLayoutAndReadBack) {
    for (const LayoutCase& layout : layoutCases) {
        int file = WriteFile(arg("value.bin"));
        layout.write(file);
        CloseFile(file);
        EXPECT_EQ(fileBytes("value.bin"), layout.bytes) << layout.name;
        file = ReadFile(arg("value.bin"));
        EXPECT_EQ(layout.readBack(file), layout.readValue) << layout.name;
        EXPECT_EQ(Eof(file), 1) << layout.name;
        CloseFile(file);
    }
}

// A read that gets fewer bytes than the value needs leaves the high bytes 0.
TEST_F(StreamTest, ShortReadsKeepTheBytesThereAndZeroTheRest) {
    struct Case {
        Bytes bytes;
        std::function<int(int)> read;
        int expected;
    } cases[] = {
        {{0x34, 0x12}, ReadInt, 0x1234},
        {{0xFF, 0xFF, 0xFF}, ReadInt, 0xFFFFFF},
        {{0x80}, ReadShort, 0x80},
        {{}, ReadByte, 0},
        {{}, ReadInt, 0},
    };
    for (const Case& c : cases) {
        MemoryStream stream(c.bytes);
        EXPECT_EQ(c.read(stream.handle()), c.expected);
    }
    MemoryStream empty;
    EXPECT_EQ(ReadFloat(empty.handle()), 0.0f);
}

TEST_F(StreamTest, LinesDropCarriageReturnsAndEndAtLineFeeds) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\r\n", {"ab"}},
        {"a\rb\n", {"ab"}},
        {"one\ntwo", {"one", "two"}},
        {"\n\r\n", {"", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        MemoryStream stream(Bytes(c.bytes.begin(), c.bytes.end()));
        std::vector<std::string> lines;
        while (!Eof(stream.handle())) lines.push_back(take(ReadLine(stream.handle())));
        EXPECT_EQ(lines, c.lines) << c.bytes;
        EXPECT_EQ(take(ReadLine(stream.handle())), "");
    }
}

// The declared length is only a claim: what follows decides what is read, and a false length allocates
// nothing beyond the bytes that are really there.
TEST_F(StreamTest, StringsWithFalseLengthsReadWhatIsThere) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string expected;
        int nextByte;  // what ReadByte gives afterwards; -1 for the end
    } cases[] = {
        {"length 0 left", {0, 0, 0, 0}, "", -1},
        {"two length bytes", {5, 0}, "", -1},
        {"truncated body", {10, 0, 0, 0, 'a', 'b', 'c'}, "abc", -1},
        {"huge length", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}, "abc", -1},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, "", 'a'},
        {"exact body then more", {2, 0, 0, 0, 'h', 'i', '!'}, "hi", '!'},
    };
    for (const Case& c : cases) {
        MemoryStream stream(c.bytes);
        EXPECT_EQ(take(ReadString(stream.handle())), c.expected) << c.name;
        int next = Eof(stream.handle()) ? -1 : ReadByte(stream.handle());
        EXPECT_EQ(next, c.nextByte) << c.name;
    }
}

// A stream that never ends and never holds a line feed, like /dev/zero read as text; it counts what it gave.
class EndlessStream : public Stream {
public:
    int32_t read(void* buffer, int32_t count) override {
        std::memset(buffer, 'x', static_cast<size_t>(count));
        given += static_cast<uint64_t>(count);
        return count;
    }
    int32_t write(const void*, int32_t count) override { return count; }
    int32_t avail() override { return 1; }
    int32_t eof() override { return 0; }
    int32_t handle() { return streamHandle(this); }
    uint64_t given = 0;
};

// An endless line or string ends the run with "Out of memory" when memory runs out, instead of an
// exception that cannot cross the program's frames.
TEST_F(StreamTest, EndlessLinesAndStringsEndTheRunWhenMemoryRunsOut) {
    if (underAddressSanitizer()) GTEST_SKIP() << hugeRequestSkip;
    EndlessStream endless;
    AddressSpaceCap cap(64 << 20);
    EXPECT_EQ(runtimeErrorOf([&] { releaseString(ReadLine(endless.handle())); }), "Out of memory");
    EXPECT_EQ(runtimeErrorOf([&] { ReadString(endless.handle()); }), "Out of memory");  // length "xxxx"
}

// Without a memory cap the longest string is the limit: the text never takes more than that, plus the
// one copy made while it grows.
TEST_F(StreamTest, StringsStopAtTheLongestStringWithOutOfMemory) {
    if (underAddressSanitizer()) GTEST_SKIP() << hugeRequestSkip;
    EndlessStream endless;
    AddressSpaceCap cap(size_t{1700} << 20);
    EXPECT_EQ(runtimeErrorOf([&] { ReadString(endless.handle()); }), "Out of memory");
    EXPECT_GT(endless.given + 65536, longestString);  // read in pieces up to the one that would pass it
    stream_destroy();  // as at the end of the run, which gives the text back
    ASSERT_TRUE(stream_create());
}

TEST_F(StreamTest, TruncatedStringFromAFile) {
    makeFile("short.bin", {100, 0, 0, 0, 'x', 'y'});
    int file = ReadFile(arg("short.bin"));
    EXPECT_EQ(take(ReadString(file)), "xy");
    EXPECT_EQ(Eof(file), 1);
    CloseFile(file);
}

TEST_F(StreamTest, CopyStreamReadsInBuffersUntilAShortRead) {
    Bytes data(40000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    makeFile("big.bin", data);
    int source = ReadFile(arg("big.bin"));
    MemoryStream socket({}, 0);  // an open connection: never at its end
    CopyStream(source, socket.handle(), 16384);
    EXPECT_EQ(socket.output, data);
    CloseFile(source);

    MemoryStream counted(data, 0);
    MemoryStream sink({}, 0);
    CopyStream(counted.handle(), sink.handle(), 16384);
    EXPECT_EQ(counted.readCounts, (std::vector<int32_t>{16384, 16384, 16384}));
    EXPECT_EQ(sink.output.size(), data.size());
}

TEST_F(StreamTest, CopyStreamIntoAWriteOnlyFileCopiesNothing) {
    MemoryStream source(Bytes(100, 1));
    int target = WriteFile(arg("target.bin"));
    CopyStream(source.handle(), target, 16384);
    CloseFile(target);
    EXPECT_TRUE(source.readCounts.empty());
    EXPECT_TRUE(fileBytes("target.bin").empty());
}

TEST_F(StreamTest, DebugModeReportsHandlesThatAreNoStream) {
    int closed = WriteFile(arg("gone.bin"));
    CloseFile(closed);
    MemoryStream live;
    debugMode = true;
    const std::function<void()> uses[] = {
        [&] { Eof(closed); },
        [&] { ReadAvail(closed); },
        [&] { ReadInt(closed); },
        [&] { releaseString(ReadString(closed)); },
        [&] { releaseString(ReadLine(closed)); },
        [&] { WriteByte(closed, 1); },
        [&] { WriteString(closed, nullptr); },
        [&] { CopyStream(live.handle(), 12345, 16384); },
    };
    for (const auto& use : uses) EXPECT_EQ(runtimeErrorOf(use), "Stream does not exist");
}

TEST_F(StreamTest, DebugModeReportsIllegalCopyBufferSizes) {
    MemoryStream source(Bytes(10)), target({}, 0);
    debugMode = true;
    for (int size : {0, -1, 1048577}) {
        EXPECT_EQ(runtimeErrorOf([&] { CopyStream(source.handle(), target.handle(), size); }), "Illegal buffer size");
    }
    EXPECT_EQ(runtimeErrorOf([&] { CopyStream(source.handle(), target.handle(), 1); }), std::nullopt);
    EXPECT_EQ(target.output.size(), 10u);
}

// Without debug mode nothing is checked for the program, but nothing is touched either: a handle that is no
// stream reads as an ended stream, and writes to it go nowhere.
TEST_F(StreamTest, WithoutDebugModeStaleHandlesAreHarmless) {
    int closed = WriteFile(arg("gone.bin"));
    CloseFile(closed);
    EXPECT_EQ(Eof(closed), 1);
    EXPECT_EQ(ReadAvail(closed), 0);
    EXPECT_EQ(ReadInt(closed), 0);
    EXPECT_EQ(take(ReadString(closed)), "");
    WriteLine(closed, arg("lost"));
    MemoryStream source(Bytes(10)), target({}, 0);
    CopyStream(source.handle(), target.handle(), 0);
    CopyStream(closed, target.handle(), 16384);
    EXPECT_TRUE(target.output.empty());
}

}  // namespace
