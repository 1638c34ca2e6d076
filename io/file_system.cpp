#include "io/file_system.h"

#include "core/program_path.h"
#include "host/host_runtime.h"

namespace {

// The host opens and closes the file commands' file system through these when the module asks it to.
FileSystem* openFileSystem() { return new FileSystem; }
void closeFileSystem(FileSystem* fileSystem) { delete fileSystem; }
const bool providedToHost = HostRuntime::FileSystemSlot::provide(openFileSystem, closeFileSystem);

}  // namespace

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
