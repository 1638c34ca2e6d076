// The file and folder commands' table.
#include "io/filesystem_commands.h"
#include "startup/library_module.h"

namespace {

// The three open commands differ only in FileStream mode: OpenFile reads and writes an existing
// file, ReadFile only reads it, WriteFile creates or truncates.
const CommandEntry filesystemCommands[] = {
    VN_COMMAND("%OpenFile$filename", OpenFile),
    VN_COMMAND("%ReadFile$filename", ReadFile),
    VN_COMMAND("%WriteFile$filename", WriteFile),
    VN_COMMAND("CloseFile%file_stream", CloseFile),
    VN_COMMAND("%FilePos%file_stream", FilePos),
    VN_COMMAND("%SeekFile%file_stream%pos", SeekFile),
    VN_COMMAND("%ReadDir$dirname", ReadDir),
    VN_COMMAND("CloseDir%dir", CloseDir),
    VN_COMMAND("$NextFile%dir", NextFile),
    VN_COMMAND("$CurrentDir", CurrentDir),
    VN_COMMAND("ChangeDir$dir", ChangeDir),
    VN_COMMAND("CreateDir$dir", CreateDir),
    VN_COMMAND("DeleteDir$dir", DeleteDir),
    VN_COMMAND("%FileSize$file", FileSize),
    VN_COMMAND("%FileType$file", FileType),
    VN_COMMAND("CopyFile$file$to", CopyFile),
    VN_COMMAND("DeleteFile$file", DeleteFile),
};

}  // namespace

void filesystem_link(RegisterSymbol reg) { registerCommands(reg, filesystemCommands); }

// Gives false when no host supplies a file system.
bool filesystem_create() { return startFileSystem(); }

// Closes every open file, flushing its writes, before the file system and its listings go back to
// the host.
void filesystem_destroy() { stopFileSystem(); }
