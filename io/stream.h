// The byte stream shared by files and sockets. Every live stream is in one process-wide stream table,
// which answers whether a handle from the program names a stream that still exists.
#pragma once
#include <cstdint>

#include "core/handle_table.h"

class Stream {
public:
    Stream();  // enters the stream table
    virtual ~Stream();  // closes the resource (in the derived class) and leaves the stream table

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Copies up to count bytes into buffer; returns how many were copied (0 when nothing could be read).
    virtual int32_t read(void* buffer, int32_t count) = 0;
    // Writes count bytes; returns how many were accepted.
    virtual int32_t write(const void* buffer, int32_t count) = 0;
    // Bytes that can be read now without waiting.
    virtual int32_t avail() = 0;
    // 0 while more data may come, 1 at the end, -1 after an error.
    virtual int32_t eof() = 0;
};

// A stream as the program sees it: the object's address as a 32-bit value.
int32_t streamHandle(Stream* stream);

// Every live stream.
const HandleTable<Stream>& liveStreams();

// The live stream that handle names, or null.
Stream* findStream(int32_t handle);
