// The commands' table of byte streams: files and sockets alike.
#include "io/stream_commands.h"
#include "startup/library_module.h"

namespace {

// In each signature, the leading sigil matches the function's return type: % for int, # for float,
// $ for RtString*, and none for void. Each parameter's sigil matches that parameter's type in the
// same way, so a signature must change whenever its function does. CopyStream declares 16384 for
// buffer_size.
const CommandEntry streamCommands[] = {
    VN_COMMAND("%Eof%stream", Eof),
    VN_COMMAND("%ReadAvail%stream", ReadAvail),
    VN_COMMAND("%ReadByte%stream", ReadByte),
    VN_COMMAND("%ReadShort%stream", ReadShort),
    VN_COMMAND("%ReadInt%stream", ReadInt),
    VN_COMMAND("#ReadFloat%stream", ReadFloat),
    VN_COMMAND("$ReadString%stream", ReadString),
    VN_COMMAND("$ReadLine%stream", ReadLine),
    VN_COMMAND("WriteByte%stream%byte", WriteByte),
    VN_COMMAND("WriteShort%stream%short", WriteShort),
    VN_COMMAND("WriteInt%stream%int", WriteInt),
    VN_COMMAND("WriteFloat%stream#float", WriteFloat),
    VN_COMMAND("WriteString%stream$string", WriteString),
    VN_COMMAND("WriteLine%stream$string", WriteLine),
    VN_COMMAND("CopyStream%src_stream%dest_stream%buffer_size=16384", CopyStream),
};

}  // namespace

// Hands every entry of the table to reg.
void stream_link(RegisterSymbol reg) { registerCommands(reg, streamCommands); }

// The stream commands need no set-up, so creation always succeeds.
bool stream_create() { return true; }

// Frees the buffers that the stream commands reuse between calls.
void stream_destroy() { stopStreams(); }
