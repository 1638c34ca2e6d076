// Files and directories.
#include "startup/library_module.h"

namespace {

const CommandEntry filesystemCommands[] = {
    {"%OpenFile$filename", notBuilt},
    {"%ReadFile$filename", notBuilt},
    {"%WriteFile$filename", notBuilt},
    {"CloseFile%file_stream", notBuilt},
    {"%FilePos%file_stream", notBuilt},
    {"%SeekFile%file_stream%pos", notBuilt},
    {"%ReadDir$dirname", notBuilt},
    {"CloseDir%dir", notBuilt},
    {"$NextFile%dir", notBuilt},
    {"$CurrentDir", notBuilt},
    {"ChangeDir$dir", notBuilt},
    {"CreateDir$dir", notBuilt},
    {"DeleteDir$dir", notBuilt},
    {"%FileSize$file", notBuilt},
    {"%FileType$file", notBuilt},
    {"CopyFile$file$to", notBuilt},
    {"DeleteFile$file", notBuilt},
};

}  // namespace

void filesystem_link(RegisterSymbol reg) { registerCommands(reg, filesystemCommands); }

bool filesystem_create() { return true; }

void filesystem_destroy() {}
