// The memory bank commands' table.
#include "io/bank_commands.h"
#include "startup/library_module.h"

namespace {

// In each signature the sigils match the C++ types: a leading %, # or $ for an int, float or
// string result and none for no result, then a sigil and a name for each parameter; the =0
// defaults match the 0 that means an empty bank or no bank.
const CommandEntry bankCommands[] = {
    VN_COMMAND("%CreateBank%size=0", CreateBank),
    VN_COMMAND("FreeBank%bank", FreeBank),
    VN_COMMAND("%BankSize%bank", BankSize),
    VN_COMMAND("ResizeBank%bank%size", ResizeBank),
    VN_COMMAND("CopyBank%src_bank%src_offset%dest_bank%dest_offset%count", CopyBank),
    VN_COMMAND("%PeekByte%bank%offset", PeekByte),
    VN_COMMAND("%PeekShort%bank%offset", PeekShort),
    VN_COMMAND("%PeekInt%bank%offset", PeekInt),
    VN_COMMAND("#PeekFloat%bank%offset", PeekFloat),
    VN_COMMAND("PokeByte%bank%offset%value", PokeByte),
    VN_COMMAND("PokeShort%bank%offset%value", PokeShort),
    VN_COMMAND("PokeInt%bank%offset%value", PokeInt),
    VN_COMMAND("PokeFloat%bank%offset#value", PokeFloat),
    VN_COMMAND("%ReadBytes%bank%file%offset%count", ReadBytes),
    VN_COMMAND("%WriteBytes%bank%file%offset%count", WriteBytes),
    VN_COMMAND("%CallDLL$dll_name$func_name%in_bank=0%out_bank=0", CallDLL),
};

}  // namespace

void bank_link(RegisterSymbol reg) { registerCommands(reg, bankCommands); }

// Banks need nothing started, so creation always succeeds.
bool bank_create() { return true; }

// Banks the program still holds are freed here.
void bank_destroy() { stopBanks(); }
