// A file as a stream: unbuffered system calls behind one buffer of read-ahead or pending writes, so that
// `avail` can say exactly how many bytes are buffered and not yet consumed.
#pragma once
#include <cstdint>
#include <string>

#include "io/stream.h"

class FileStream : public Stream {
public:
    enum class Mode {
        Update,  // an existing file, read and written, not truncated
        Read,    // an existing file, read only
        Write,   // created or truncated, written only
    };

    // Null when the file cannot be opened in that mode; a directory is never opened as a file.
    static FileStream* open(const std::string& path, Mode mode);
    ~FileStream() override;  // flushes and closes

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int32_t avail() override;  // bytes read ahead and not yet consumed; not the rest of the file
    int32_t eof() override;    // 1 when the next byte cannot be read, also for a file open only for writing

    int32_t position();               // -1 when it cannot be read
    int32_t seek(int32_t position);   // from the start; the new position, or -1

    static constexpr int32_t bufferSize = 4096;

private:
    FileStream(int descriptor, bool readable, bool writable);
    bool flushWrites();
    void dropReadAhead();  // moves the file back to the first unconsumed byte
    bool fillReadAhead();  // false at the end of the file

    int descriptor_;
    bool readable_;
    bool writable_;
    // The buffer holds either read-ahead bytes [readStart_, readEnd_) or pending_ bytes to write, never both.
    int32_t readStart_ = 0;
    int32_t readEnd_ = 0;
    int32_t pending_ = 0;
    uint8_t buffer_[bufferSize];
};
