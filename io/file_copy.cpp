/*
 * Copies a file by reading the source descriptor into a buffer and writing it out, after checking
 * that the source is not a folder and the target is not the same file.
 */
#include "io/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Copies the rest of one descriptor to another; false on the first error.
bool copyContents(int source, int target) {
    char buffer[32768];
    for (;;) {
        ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(target, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            // A write that puts nothing counts as a failure, so a full disk cannot loop forever.
            if (put <= 0) return false;
            done += put;
        }
    }
}

}  // namespace

bool copyFile(const std::string& from, const std::string& to) {
    int source = ::open(from.c_str(), O_RDONLY | O_LARGEFILE | O_CLOEXEC);
    if (source < 0) return false;
    struct stat64 sourceStatus, targetStatus;
    bool copyable = fstat64(source, &sourceStatus) == 0 && !S_ISDIR(sourceStatus.st_mode);
    if (copyable && stat64(to.c_str(), &targetStatus) == 0) {
        copyable = !(targetStatus.st_dev == sourceStatus.st_dev && targetStatus.st_ino == sourceStatus.st_ino);
    }
    // The target gets the source's permission bits only when it is created; an existing target
    // keeps its own.
    int target = copyable ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_LARGEFILE | O_CLOEXEC,
                                   sourceStatus.st_mode & 0777)
                          : -1;
    bool copied = target >= 0 && copyContents(source, target);
    // An error from closing the target also fails the copy.
    if (target >= 0) copied = ::close(target) == 0 && copied;
    ::close(source);
    return copied;
}
