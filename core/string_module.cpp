// String commands.
#include "startup/library_module.h"

namespace {

const CommandEntry stringCommands[] = {
    {"$String$string%repeat", notBuilt},
    {"$Left$string%count", notBuilt},
    {"$Right$string%count", notBuilt},
    {"$Replace$string$from$to", notBuilt},
    {"%Instr$string$find%from=1", notBuilt},
    {"$Mid$string%start%count=-1", notBuilt},
    {"$Upper$string", notBuilt},
    {"$Lower$string", notBuilt},
    {"$Trim$string", notBuilt},
    {"$LSet$string%size", notBuilt},
    {"$RSet$string%size", notBuilt},
    {"$Chr%ascii", notBuilt},
    {"%Asc$string", notBuilt},
    {"%Len$string", notBuilt},
    {"$Hex%value", notBuilt},
    {"$Bin%value", notBuilt},
    {"$CurrentDate", notBuilt},
    {"$CurrentTime", notBuilt},
};

}  // namespace

void string_link(RegisterSymbol reg) { registerCommands(reg, stringCommands); }

bool string_create() { return true; }

void string_destroy() {}
