// Files as streams: opening modes, the buffered ReadAvail, positions, and file handles.
#include <functional>

#include "io/filesystem_commands.h"
#include "io/stream_commands.h"
#include "io_test_support.h"

using namespace io_test;

namespace {

class FileTest : public IoTest {};

// A handle of 0 means the open failed: a missing file opens neither for reading nor read-write,
// and a folder opens in no mode at all. Opening an existing file with WriteFile empties it, so the
// four bytes are gone once it is closed.
TEST_F(FileTest, OpeningFollowsTheModes) {
    EXPECT_EQ(ReadFile(arg("missing.bin")), 0);
    EXPECT_EQ(OpenFile(arg("missing.bin")), 0);
    std::filesystem::create_directory("folder");
    EXPECT_EQ(ReadFile(arg("folder")), 0);
    EXPECT_EQ(OpenFile(arg("folder")), 0);
    EXPECT_EQ(WriteFile(arg("folder")), 0);

    makeFile("old.bin", {1, 2, 3, 4});
    CloseFile(WriteFile(arg("old.bin")));
    EXPECT_TRUE(fileBytes("old.bin").empty());
}

// Each int takes 4 bytes, so three make 12. Eof gives 0 before the first read and 1 only once the
// last int has been read.
TEST_F(FileTest, IntsWrittenAndReadBackThenEof) {
    int file = WriteFile(arg("ints.bin"));
    for (int value : {1, 2, 3}) WriteInt(file, value);
    CloseFile(file);
    EXPECT_EQ(fileBytes("ints.bin").size(), 12u);
    file = ReadFile(arg("ints.bin"));
    EXPECT_EQ(Eof(file), 0);
    for (int value : {1, 2, 3}) EXPECT_EQ(ReadInt(file), value);
    EXPECT_EQ(Eof(file), 1);
    CloseFile(file);
}

// ReadAvail is what the buffer holds unread, not what is left of the file.
TEST_F(FileTest, ReadAvailCountsBufferedBytes) {
    makeFile("ten.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    int file = ReadFile(arg("ten.bin"));
    // Nothing has been buffered before the first read, so 0 even though the file holds 10 bytes.
    EXPECT_EQ(ReadAvail(file), 0);
    EXPECT_EQ(ReadByte(file), 0);
    // The first ReadByte fills the buffer with all 10 bytes and takes one, leaving 9. The seek
    // then drops the buffered bytes, so ReadAvail falls back to 0.
    EXPECT_EQ(ReadAvail(file), 9);
    SeekFile(file, 2);
    EXPECT_EQ(ReadAvail(file), 0);
    CloseFile(file);

    makeFile("large.bin", Bytes(10000, 7));
    file = ReadFile(arg("large.bin"));
    ReadByte(file);
    // A 10000-byte file is not buffered whole: the first fill takes 4096 bytes here, and one
    // ReadByte leaves 4095.
    EXPECT_EQ(ReadAvail(file), 4095);
    CloseFile(file);
}

TEST_F(FileTest, SeekAndPosition) {
    makeFile("ints.bin", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
    int file = ReadFile(arg("ints.bin"));
    EXPECT_EQ(FilePos(file), 0);
    // SeekFile returns the new position on success.
    EXPECT_EQ(SeekFile(file, 4), 4);
    EXPECT_EQ(ReadInt(file), 2);
    EXPECT_EQ(FilePos(file), 8);
    EXPECT_EQ(SeekFile(file, 100), 100);  // beyond the end is allowed
    EXPECT_EQ(Eof(file), 1);
    // A negative position fails and returns -1.
    EXPECT_EQ(SeekFile(file, -1), -1);
    CloseFile(file);

    // A failing seek keeps the position, also with bytes read ahead.
    file = ReadFile(arg("ints.bin"));
    // After this int the buffer holds the bytes read ahead. The failing seek must leave both them
    // and the position alone, so FilePos stays 4 and the next int is 2.
    EXPECT_EQ(ReadInt(file), 1);
    EXPECT_EQ(SeekFile(file, -1), -1);
    EXPECT_EQ(FilePos(file), 4);
    EXPECT_EQ(ReadInt(file), 2);
    CloseFile(file);
}

// Reading and writing one file in turn works at the position the program sees.
TEST_F(FileTest, OpenFileReadsAndWritesInPlace) {
    makeFile("digits.txt", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    int file = OpenFile(arg("digits.txt"));
    EXPECT_EQ(ReadByte(file), '0');
    // The write lands at the program's position 1, replacing '1' and not the end of the read-ahead
    // buffer. The position moves to 2, so the next read gives '2'.
    WriteByte(file, 'X');
    EXPECT_EQ(FilePos(file), 2);
    EXPECT_EQ(ReadByte(file), '2');
    SeekFile(file, 9);
    // 'E' overwrites the last byte '9' at position 9, and '!' extends the file to 11 bytes.
    WriteByte(file, 'E');
    WriteByte(file, '!');
    EXPECT_EQ(FilePos(file), 11);
    CloseFile(file);
    std::string expected = "0X2345678E!";
    EXPECT_EQ(fileBytes("digits.txt"), Bytes(expected.begin(), expected.end()));
}

TEST_F(FileTest, OneWayFilesRefuseTheOtherWay) {
    int writeOnly = WriteFile(arg("out.bin"));
    // A write-only file reads as ended and gives 0 for bytes, while writes still reach the file.
    EXPECT_EQ(Eof(writeOnly), 1);
    EXPECT_EQ(ReadByte(writeOnly), 0);
    WriteByte(writeOnly, 5);
    CloseFile(writeOnly);
    EXPECT_EQ(fileBytes("out.bin"), Bytes{5});

    int readOnly = ReadFile(arg("out.bin"));
    // A write to a read-only file is dropped, so the file keeps its single byte.
    WriteByte(readOnly, 9);
    CloseFile(readOnly);
    EXPECT_EQ(fileBytes("out.bin"), Bytes{5});
}

TEST_F(FileTest, ShutdownFlushesAndClosesOpenFiles) {
    int file = WriteFile(arg("kept.bin"));
    WriteInt(file, 7);
    // Destroying the module flushes the buffered int, written little-endian, and closes the file.
    // The handle no longer names a stream, so Eof gives 1.
    filesystem_destroy();
    EXPECT_EQ(fileBytes("kept.bin"), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(Eof(file), 1);  // the stream is gone
    // The module is created again because TearDown destroys it once more.
    ASSERT_TRUE(filesystem_create());
}

TEST_F(FileTest, FileHandlesThatAreNoFile) {
    int file = WriteFile(arg("a.bin"));
    CloseFile(file);
    CloseFile(file);  // without debug mode: nothing happens
    // Without debug mode a closed handle reports -1 for both position and seek.
    EXPECT_EQ(FilePos(file), -1);
    EXPECT_EQ(SeekFile(file, 0), -1);
    debugMode = true;
    // With debug mode on, CloseFile reports the stale handle, while FilePos still returns without
    // any error.
    EXPECT_EQ(runtimeErrorOf([&] { CloseFile(file); }), "File does not exist");
    EXPECT_EQ(runtimeErrorOf([&] { FilePos(file); }), std::nullopt);  // never checked
}

}  // namespace
