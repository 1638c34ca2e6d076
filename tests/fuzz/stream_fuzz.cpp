// The stream commands reading untrusted bytes, as from a file or a socket: lines, strings and numbers until
// the end, never a crash and never more memory than the bytes there are.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/rt_string.h"
#include "io/stream.h"
#include "io/stream_commands.h"
#include "startup/library_module.h"
#include "support/runtime_error_capture.h"

namespace {

// The input as a stream that ends after its last byte; the first byte says how much one read may give
// (sockets give less than asked).
class InputStream : public Stream {
public:
    InputStream(const uint8_t* data, size_t size, int32_t pieceLimit) : data_(data), size_(size), pieceLimit_(pieceLimit) {}
    int32_t read(void* buffer, int32_t count) override {
        size_t take = std::min<size_t>({static_cast<size_t>(count > 0 ? count : 0), size_ - position_, static_cast<size_t>(pieceLimit_)});
        std::memcpy(buffer, data_ + position_, take);
        position_ += take;
        return static_cast<int32_t>(take);
    }
    int32_t write(const void*, int32_t count) override { return count; }
    int32_t avail() override { return static_cast<int32_t>(size_ - position_); }
    int32_t eof() override { return position_ < size_ ? 0 : 1; }
    int32_t handle() { return streamHandle(this); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    int32_t pieceLimit_;
};

// Takes whatever is copied into it.
class Sink : public Stream {
public:
    int32_t read(void*, int32_t) override { return 0; }
    int32_t write(const void*, int32_t count) override { return count; }
    int32_t avail() override { return 0; }
    int32_t eof() override { return 0; }
};

// Reads until the end, in the value kind the next byte of the stream names.
void readAll(const uint8_t* data, size_t size, int32_t pieceLimit) {
    InputStream stream(data, size, pieceLimit);
    int handle = stream.handle();
    while (!Eof(handle)) {
        switch (ReadByte(handle) % 6) {
        case 0: releaseString(ReadLine(handle)); break;
        case 1: releaseString(ReadString(handle)); break;
        case 2: ReadInt(handle); break;
        case 3: ReadFloat(handle); break;
        case 4: ReadShort(handle); break;
        default: {
            Sink sink;
            CopyStream(handle, streamHandle(&sink), 1 + ReadByte(handle));
        }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!basic_create() || !stream_create()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto error = runtimeErrorOf([&] { readAll(data + 1, size - 1, 1 + data[0]); });
    if (error) std::abort();  // nothing in so few bytes is a runtime error
    if (activeStringCount() != 0) std::abort();
    return 0;
}
