// For targets whose code under test reads files: the input is written to a file of the target's own folder,
// which is made on first use and removed when the target ends normally.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string fuzzFolder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/vornfuzz.XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        std::atexit([] { rmdir(fuzzFolder().c_str()); });
        return std::string(pattern);
    }();
    return folder;
}

// The path of the file written.
inline std::string writeFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = fuzzFolder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}
