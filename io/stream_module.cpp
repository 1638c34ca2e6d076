// Commands shared by every byte stream: files and sockets.
#include "startup/library_module.h"

namespace {

const CommandEntry streamCommands[] = {
    {"%Eof%stream", notBuilt},
    {"%ReadAvail%stream", notBuilt},
    {"%ReadByte%stream", notBuilt},
    {"%ReadShort%stream", notBuilt},
    {"%ReadInt%stream", notBuilt},
    {"#ReadFloat%stream", notBuilt},
    {"$ReadString%stream", notBuilt},
    {"$ReadLine%stream", notBuilt},
    {"WriteByte%stream%byte", notBuilt},
    {"WriteShort%stream%short", notBuilt},
    {"WriteInt%stream%int", notBuilt},
    {"WriteFloat%stream#float", notBuilt},
    {"WriteString%stream$string", notBuilt},
    {"WriteLine%stream$string", notBuilt},
    {"CopyStream%src_stream%dest_stream%buffer_size=16384", notBuilt},
};

}  // namespace

void stream_link(RegisterSymbol reg) { registerCommands(reg, streamCommands); }

bool stream_create() { return true; }

void stream_destroy() {}
