// The string commands' table.
#include "core/string_commands.h"
#include "startup/library_module.h"

namespace {

// The defaults fill arguments a program leaves out: Instr searches from position 1, and Mid's
// count of -1 keeps everything after start.
const CommandEntry stringCommands[] = {
    VN_COMMAND("$String$string%repeat", String),
    VN_COMMAND("$Left$string%count", Left),
    VN_COMMAND("$Right$string%count", Right),
    VN_COMMAND("$Replace$string$from$to", Replace),
    VN_COMMAND("%Instr$string$find%from=1", Instr),
    VN_COMMAND("$Mid$string%start%count=-1", Mid),
    VN_COMMAND("$Upper$string", Upper),
    VN_COMMAND("$Lower$string", Lower),
    VN_COMMAND("$Trim$string", Trim),
    VN_COMMAND("$LSet$string%size", LSet),
    VN_COMMAND("$RSet$string%size", RSet),
    VN_COMMAND("$Chr%ascii", Chr),
    VN_COMMAND("%Asc$string", Asc),
    VN_COMMAND("%Len$string", Len),
    VN_COMMAND("$Hex%value", Hex),
    VN_COMMAND("$Bin%value", Bin),
    VN_COMMAND("$CurrentDate", CurrentDate),
    VN_COMMAND("$CurrentTime", CurrentTime),
};

}  // namespace

// Each entry of the table goes to reg through registerCommands.
void string_link(RegisterSymbol reg) { registerCommands(reg, stringCommands); }

// Creation has nothing to set up and reports success; the strings themselves come from the shared
// pool.
bool string_create() { return true; }

// Nothing was set up, so nothing is freed here.
void string_destroy() {}
