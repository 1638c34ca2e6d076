// Memory banks and CallDLL.
#include "startup/library_module.h"

namespace {

const CommandEntry bankCommands[] = {
    {"%CreateBank%size=0", notBuilt},
    {"FreeBank%bank", notBuilt},
    {"%BankSize%bank", notBuilt},
    {"ResizeBank%bank%size", notBuilt},
    {"CopyBank%src_bank%src_offset%dest_bank%dest_offset%count", notBuilt},
    {"%PeekByte%bank%offset", notBuilt},
    {"%PeekShort%bank%offset", notBuilt},
    {"%PeekInt%bank%offset", notBuilt},
    {"#PeekFloat%bank%offset", notBuilt},
    {"PokeByte%bank%offset%value", notBuilt},
    {"PokeShort%bank%offset%value", notBuilt},
    {"PokeInt%bank%offset%value", notBuilt},
    {"PokeFloat%bank%offset#value", notBuilt},
    {"%ReadBytes%bank%file%offset%count", notBuilt},
    {"%WriteBytes%bank%file%offset%count", notBuilt},
    {"%CallDLL$dll_name$func_name%in_bank=0%out_bank=0", notBuilt},
};

}  // namespace

void bank_link(RegisterSymbol reg) { registerCommands(reg, bankCommands); }

bool bank_create() { return true; }

void bank_destroy() {}
