// Commands shared by every byte stream: files and sockets. They fix the byte layout of every value a
// program writes or reads; reads past the end give zeros and empty strings, never an error.
#include <algorithm>
#include <string>
#include <vector>

#include "core/rt_string.h"
#include "io/byte_layout.h"
#include "io/stream_argument.h"
#include "io/stream_commands.h"
#include "startup/runtime_error.h"

namespace {

constexpr int32_t largestCopyBuffer = 1048576;
// A declared string length is only a claim: the body is read in pieces no larger than this, so a huge or
// false length costs no more memory than the bytes that are really there.
constexpr int32_t stringPiece = 65536;

// Buffers reused across calls and freed with the module, so a run that ends inside a stream operation
// leaves nothing allocated behind.
std::vector<uint8_t> copyBuffer;
std::string collected;

// Reads up to width bytes into a cleared 4-byte value: missing high bytes stay 0.
void readValue(int handle, uint8_t (&bytes)[4], int32_t width) {
    if (Stream* stream = streamArgument(handle)) stream->read(bytes, width);
}

void writeValue(int handle, const uint8_t* bytes, int32_t width) {
    if (Stream* stream = streamArgument(handle)) stream->write(bytes, width);
}

// Makes room for count more collected bytes. The text never grows past the longest string: a longer line
// or string ends the run with "Out of memory" once that much has been read, having taken no more memory
// than the limit itself.
void makeRoom(size_t count) {
    if (count > longestString - collected.size()) raiseOutOfStringMemory();
    size_t needed = collected.size() + count;
    if (needed <= collected.capacity()) return;
    size_t doubled = collected.capacity() * 2;
    growText([&] { collected.reserve(std::min(std::max(doubled, needed), longestString)); });
}

// A long text is handed over as it is; a short one is copied, and the buffer kept for the next read.
RtString* takeCollected() {
    if (collected.capacity() > stringPiece) {
        RtString* result = adoptString(std::move(collected));
        collected = std::string();
        return result;
    }
    RtString* result = newString(collected);
    collected.clear();
    return result;
}

}  // namespace

int Eof(int stream) {
    Stream* live = streamArgument(stream);
    return live ? live->eof() : 1;  // a stream that no longer exists has nothing more to give
}

int ReadAvail(int stream) {
    Stream* live = streamArgument(stream);
    return live ? live->avail() : 0;
}

// A value of the given size, read as its loader says; missing bytes read as zero.
template <class Value>
Value readSized(int stream, int size, Value (*load)(const uint8_t*)) {
    uint8_t bytes[4] = {};
    readValue(stream, bytes, size);
    return load(bytes);
}

int ReadByte(int stream) { return readSized(stream, 1, loadByte); }
int ReadShort(int stream) { return readSized(stream, 2, loadShort); }
int ReadInt(int stream) { return readSized(stream, 4, loadInt); }
float ReadFloat(int stream) { return readSized(stream, 4, loadFloat); }

// A length, then that many bytes. When fewer bytes follow than the length claims, the result is the bytes
// that are there; a negative length gives the empty string.
RtString* ReadString(int stream) {
    Stream* live = streamArgument(stream);
    if (!live) return newString({});
    collected.clear();
    uint8_t bytes[4] = {};
    if (live->read(bytes, 4) == 0) return newString({});
    int32_t remaining = loadInt(bytes);
    while (remaining > 0) {
        int32_t piece = remaining < stringPiece ? remaining : stringPiece;
        size_t start = collected.size();
        makeRoom(piece);
        collected.resize(start + piece);
        int32_t got = live->read(&collected[start], piece);
        if (got < 0) got = 0;
        collected.resize(start + got);
        if (got == 0) break;
        remaining -= got;
    }
    return takeCollected();
}

// Bytes up to a line feed, which is consumed; every carriage return is dropped.
RtString* ReadLine(int stream) {
    Stream* live = streamArgument(stream);
    if (!live) return newString({});
    collected.clear();
    char byte;
    while (live->read(&byte, 1) == 1 && byte != '\n') {
        if (byte == '\r') continue;
        makeRoom(1);
        collected.push_back(byte);
    }
    return takeCollected();
}

// A value of the given size, laid out as its storer says.
template <class Value>
void writeSized(int stream, int size, Value value, void (*store)(uint8_t*, Value)) {
    uint8_t bytes[4];
    store(bytes, value);
    writeValue(stream, bytes, size);
}

void WriteByte(int stream, int value) { writeSized(stream, 1, value, storeByte); }
void WriteShort(int stream, int value) { writeSized(stream, 2, value, storeShort); }
void WriteInt(int stream, int value) { writeSized(stream, 4, value, storeInt); }
void WriteFloat(int stream, float value) { writeSized(stream, 4, value, storeFloat); }

void WriteString(int stream, RtString* string) {
    if (Stream* live = streamArgument(stream)) {
        std::string_view text = stringText(string);
        uint8_t length[4];
        storeInt(length, static_cast<int32_t>(text.size()));
        live->write(length, 4);
        if (!text.empty()) live->write(text.data(), static_cast<int32_t>(text.size()));
    }
    releaseString(string);
}

void WriteLine(int stream, RtString* string) {
    if (Stream* live = streamArgument(stream)) {
        std::string_view text = stringText(string);
        if (!text.empty()) live->write(text.data(), static_cast<int32_t>(text.size()));
        live->write("\r\n", 2);
    }
    releaseString(string);
}

// Copies until a short read, or until either stream reports an end or an error; a file open only for
// writing reports its end from the start, so nothing is copied into it.
void CopyStream(int srcStream, int destStream, int bufferSize) {
    Stream* source = streamArgument(srcStream);
    Stream* destination = streamArgument(destStream);
    if (debugMode && (bufferSize < 1 || bufferSize > largestCopyBuffer)) raiseRuntimeError("Illegal buffer size");
    if (!source || !destination || bufferSize < 1) return;
    if (bufferSize > largestCopyBuffer) bufferSize = largestCopyBuffer;
    copyBuffer.resize(bufferSize);
    while (source->eof() == 0 && destination->eof() == 0) {
        int32_t got = source->read(copyBuffer.data(), bufferSize);
        if (got > 0) destination->write(copyBuffer.data(), got);
        if (got < bufferSize) break;
    }
}

void stopStreams() {
    std::vector<uint8_t>().swap(copyBuffer);
    std::string().swap(collected);
}
