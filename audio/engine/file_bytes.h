// Sound files are read into memory once, so decoding never waits on the disk on the mixing thread.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sound {

using FileBytes = std::vector<unsigned char>;

// The whole file, or null when it cannot be read or is too large to keep in memory.
std::shared_ptr<const FileBytes> readFileBytes(const char* path);

// Whether the name ends with extension (".raw"), in any letter case.
bool hasExtension(const std::string& path, const char* extension);

}  // namespace sound
