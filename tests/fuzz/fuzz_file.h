// For targets whose code under test reads files: the input is written to a file of the target's own folder,
// which is made on first use and removed when the target ends normally.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

struct FuzzFolder {
    FuzzFolder() {
        char pattern[] = "/tmp/vornfuzz.XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~FuzzFolder() { rmdir(path.c_str()); }  // empty once the target has removed its files
    std::string path;
};

inline const std::string& fuzzFolder() {
    static FuzzFolder folder;
    return folder.path;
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
