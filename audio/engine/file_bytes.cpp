/*
 * Loads a whole file into a shared byte vector, or gives null on any open, seek, size or read
 * failure; hasExtension compares a name's tail without regard to letter case.
 */
#include "audio/engine/file_bytes.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace sound {

namespace {
// A 32-bit process keeps every sound in its address space: larger files are refused, not half-loaded.
constexpr long maxFileBytes = 256L << 20;
}  // namespace

std::shared_ptr<const FileBytes> readFileBytes(const char* path) {
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return nullptr;
    auto bytes = std::make_shared<FileBytes>();
    // The size comes from seeking to the end; ftell gives -1 on failure, which the size check
    // rejects. An empty file passes every check and yields an empty vector, not null.
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= maxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    if (!ok) return nullptr;
    return bytes;
}

bool hasExtension(const std::string& path, const char* extension) {
    size_t length = std::strlen(extension);
    return path.size() >= length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

}  // namespace sound
