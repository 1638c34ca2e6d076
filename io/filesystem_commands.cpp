// Files and directories. Files are streams; opening failures give 0 and the other file operations fail
// silently, so a program tests results instead of handling errors.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/handle_argument.h"
#include "core/program_path.h"
#include "core/rt_string.h"
#include "host/host_runtime.h"
#include "io/file_copy.h"
#include "io/file_stream.h"
#include "io/file_system.h"
#include "io/filesystem_commands.h"
#include "io/name_search.h"
#include "startup/runtime_error.h"

namespace {

HandleTable<FileStream> fileTable;
FileSystem* fileSystem = nullptr;

int openFileStream(RtString* filename, FileStream::Mode mode) {
    FileStream* file = FileStream::open(resolveProgramPath(takeString(filename)), mode);
    if (!file) return 0;
    fileTable.add(file);
    return toHandle(file);
}

void closeFileStream(FileStream* file) {
    fileTable.remove(file);
    delete file;
}

// The program's path, resolved, with the argument consumed.
std::string systemPath(RtString* path) { return resolveProgramPath(takeString(path)); }

}  // namespace

int OpenFile(RtString* filename) { return openFileStream(filename, FileStream::Mode::Update); }

int ReadFile(RtString* filename) { return openFileStream(filename, FileStream::Mode::Read); }

int WriteFile(RtString* filename) { return openFileStream(filename, FileStream::Mode::Write); }

void CloseFile(int fileStream) {
    FileStream* file = fileTable.find(fileStream);
    if (file) closeFileStream(file);
    else if (debugMode) raiseRuntimeError("File does not exist");
}

int FilePos(int fileStream) {
    FileStream* file = fileTable.find(fileStream);
    return file ? file->position() : -1;
}

int SeekFile(int fileStream, int pos) {
    FileStream* file = fileTable.find(fileStream);
    return file ? file->seek(pos) : -1;
}

int ReadDir(RtString* dirname) {
    std::string name = takeString(dirname);
    Dir* dir = fileSystem ? fileSystem->openDir(name) : nullptr;
    return toHandle(dir);
}

void CloseDir(int dir) {
    if (!fileSystem) return;
    if (Dir* live = fileSystem->findDir(dir)) fileSystem->closeDir(live);
}

RtString* NextFile(int dir) {
    Dir* live = handleArgument(fileSystem ? fileSystem->findDir(dir) : nullptr, "Directory does not exist");
    return newString(live ? live->next() : std::string());
}

// Written with the program's separator, and always ending in one.
RtString* CurrentDir() {
    char* current = getcwd(nullptr, 0);
    if (!current) return newString({});
    std::string text = current;
    free(current);
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.empty() || text.back() != '\\') text += '\\';
    return newString(text);
}

void ChangeDir(RtString* dir) { chdir(systemPath(dir).c_str()); }

void CreateDir(RtString* dir) { mkdir(systemPath(dir).c_str(), 0777); }

void DeleteDir(RtString* dir) { rmdir(systemPath(dir).c_str()); }

// 0 for what does not exist and for a folder; otherwise the low 32 bits of the size. The name is searched
// for, so a name with wildcards gives the size of the first match.
int FileSize(RtString* file) {
    std::string path = systemPath(file);
    if (hasWildcards(path)) path = firstMatch(path);
    struct stat64 status;
    if (path.empty() || stat64(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return 0;
    return static_cast<int>(static_cast<uint32_t>(status.st_size));
}

int FileType(RtString* file) {
    struct stat64 status;
    if (stat64(systemPath(file).c_str(), &status) != 0) return 0;
    return S_ISDIR(status.st_mode) ? 2 : 1;
}

void CopyFile(RtString* file, RtString* to) {
    std::string from = systemPath(file);
    copyFile(from, systemPath(to));
}

void DeleteFile(RtString* file) { unlink(systemPath(file).c_str()); }

bool startFileSystem() {
    HostRuntime* host = currentHost();
    fileSystem = host ? host->openFileSystem() : nullptr;
    return fileSystem != nullptr;
}

void stopFileSystem() {
    while (FileStream* file = fileTable.first()) closeFileStream(file);
    if (HostRuntime* host = currentHost()) host->closeFileSystem(fileSystem);
    fileSystem = nullptr;
}
