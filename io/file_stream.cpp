/*
 * Wraps a file descriptor with one buffer that serves either reads or writes. Before the kernel is
 * read, pending writes are flushed; before a write, unconsumed read-ahead is dropped by seeking
 * the descriptor back, so the file offset matches the position the program sees. position adds the
 * buffer state to the kernel offset, and seek and the destructor flush first.
 */
#include "io/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Both retry when a signal interrupts them; -1 is an error, 0 from readSome the end of the file.
ssize_t readSome(int descriptor, void* buffer, size_t count) {
    ssize_t got;
    do got = ::read(descriptor, buffer, count);
    while (got < 0 && errno == EINTR);
    return got;
}

// The count of bytes written before the first error.
size_t writeAll(int descriptor, const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t put = ::write(descriptor, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    return done;
}

int openFlags(FileStream::Mode mode) {
    // Update and Read leave out O_CREAT, so they fail on a file that does not exist.
    switch (mode) {
        case FileStream::Mode::Update: return O_RDWR;
        case FileStream::Mode::Read: return O_RDONLY;
        case FileStream::Mode::Write: return O_WRONLY | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

}  // namespace

FileStream* FileStream::open(const std::string& path, Mode mode) {
    int descriptor = ::open(path.c_str(), openFlags(mode) | O_LARGEFILE | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    struct stat64 status;
    // A directory can be opened read-only on this system, so it is turned away here.
    if (fstat64(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return new FileStream(descriptor, mode != Mode::Write, mode != Mode::Read);
}

FileStream::FileStream(int descriptor, bool readable, bool writable)
    : descriptor_(descriptor), readable_(readable), writable_(writable) {}

FileStream::~FileStream() {
    flushWrites();
    ::close(descriptor_);
}

bool FileStream::flushWrites() {
    if (pending_ == 0) return true;
    size_t done = writeAll(descriptor_, buffer_, static_cast<size_t>(pending_));
    bool complete = done == static_cast<size_t>(pending_);
    pending_ = 0;  // what the file refused is lost, as with any buffered file
    return complete;
}

void FileStream::dropReadAhead() {
    // Example: 4096 bytes read ahead with 10 consumed move the descriptor back 4086 bytes.
    if (readEnd_ > readStart_) lseek64(descriptor_, -static_cast<off64_t>(readEnd_ - readStart_), SEEK_CUR);
    readStart_ = readEnd_ = 0;
}

bool FileStream::fillReadAhead() {
    // Pending writes go out first, so the read starts after them.
    flushWrites();
    ssize_t got = readSome(descriptor_, buffer_, bufferSize);
    readStart_ = 0;
    // An error reads as the end of the file.
    readEnd_ = got > 0 ? static_cast<int32_t>(got) : 0;
    return readEnd_ > 0;
}

int32_t FileStream::read(void* buffer, int32_t count) {
    if (!readable_ || count <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        if (readStart_ < readEnd_) {
            int32_t take = std::min(count - done, readEnd_ - readStart_);
            std::memcpy(out + done, buffer_ + readStart_, static_cast<size_t>(take));
            readStart_ += take;
            done += take;
        } else if (count - done >= bufferSize) {
            // Large reads go straight into the caller's memory.
            flushWrites();
            ssize_t got = readSome(descriptor_, out + done, static_cast<size_t>(count - done));
            // A short or failed read ends the loop, and the bytes already copied are still
            // returned.
            if (got <= 0) break;
            done += static_cast<int32_t>(got);
        } else if (!fillReadAhead()) {
            break;
        }
    }
    return done;
}

int32_t FileStream::write(const void* buffer, int32_t count) {
    if (!writable_ || count <= 0) return 0;
    dropReadAhead();
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Fits beside what is pending; otherwise, say 4000 pending plus 200, the 4000 are flushed and
    // the 200 start a new buffer.
    if (pending_ + count <= bufferSize) {
        std::memcpy(buffer_ + pending_, bytes, static_cast<size_t>(count));
        pending_ += count;
        return count;
    }
    // If the flush falls short, this write is dropped and 0 returned.
    if (!flushWrites()) return 0;
    if (count >= bufferSize) return static_cast<int32_t>(writeAll(descriptor_, bytes, static_cast<size_t>(count)));
    std::memcpy(buffer_, bytes, static_cast<size_t>(count));
    pending_ = count;
    return count;
}

int32_t FileStream::avail() { return readEnd_ - readStart_; }

int32_t FileStream::eof() {
    if (!readable_) return 1;
    if (readStart_ < readEnd_) return 0;
    // Answering may read the next block ahead.
    return fillReadAhead() ? 0 : 1;
}

int32_t FileStream::position() {
    off64_t system = lseek64(descriptor_, 0, SEEK_CUR);
    if (system < 0) return -1;
    // The buffer holds one kind at a time, so one term is 0: after 4096 bytes read ahead from
    // offset 4096 with 100 consumed, 8192 - 3996 gives 4196.
    return static_cast<int32_t>(system - (readEnd_ - readStart_) + pending_);
}

// The file is first brought back to the position the program sees, so a seek that fails leaves it there.
int32_t FileStream::seek(int32_t position) {
    flushWrites();
    dropReadAhead();
    off64_t reached = lseek64(descriptor_, position, SEEK_SET);
    return reached < 0 ? -1 : static_cast<int32_t>(reached);
}
