// The file system object the host owns while the file commands run: the table of open directory listings.
// Destroying it closes every listing still open.
#pragma once
#include <cstdint>
#include <string>

#include "core/handle_table.h"
#include "io/dir.h"

class FileSystem {
public:
    FileSystem() = default;
    ~FileSystem();

    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Lists the folder a program names; null when it cannot be listed.
    Dir* openDir(const std::string& programPath);
    Dir* findDir(int32_t handle) const { return dirs_.find(handle); }
    void closeDir(Dir* dir);

private:
    HandleTable<Dir> dirs_;
};
