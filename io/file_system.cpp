#include "io/file_system.h"

#include "io/program_path.h"

FileSystem::~FileSystem() {
    while (Dir* dir = dirs_.first()) closeDir(dir);
}

// "games" and "games\" list the same folder; the empty name lists the root.
Dir* FileSystem::openDir(const std::string& programPath) {
    std::string folder = programPath;
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    Dir* dir = Dir::open(resolveProgramPath(folder));
    if (dir) dirs_.add(dir);
    return dir;
}

void FileSystem::closeDir(Dir* dir) {
    dirs_.remove(dir);
    delete dir;
}
