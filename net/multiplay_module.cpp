// The multiplayer commands' table.
#include "net/multiplay_commands.h"
#include "startup/library_module.h"

namespace {

// Each entry pairs the text a command is registered under with the function of
// multiplay_commands.cpp that runs it.
const CommandEntry multiplayCommands[] = {
    VN_COMMAND("%StartNetGame", StartNetGame),
    VN_COMMAND("%HostNetGame$game_name", HostNetGame),
    VN_COMMAND("%JoinNetGame$game_name$ip_address", JoinNetGame),
    VN_COMMAND("StopNetGame", StopNetGame),
    VN_COMMAND("%CreateNetPlayer$name", CreateNetPlayer),
    VN_COMMAND("DeleteNetPlayer%player", DeleteNetPlayer),
    VN_COMMAND("$NetPlayerName%player", NetPlayerName),
    VN_COMMAND("%NetPlayerLocal%player", NetPlayerLocal),
    VN_COMMAND("%SendNetMsg%type$msg%from_player%to_player=0%reliable=1", SendNetMsg),
    VN_COMMAND("%RecvNetMsg", RecvNetMsg),
    VN_COMMAND("%NetMsgType", NetMsgType),
    VN_COMMAND("%NetMsgFrom", NetMsgFrom),
    VN_COMMAND("%NetMsgTo", NetMsgTo),
    VN_COMMAND("$NetMsgData", NetMsgData),
};

}  // namespace

// Hands the whole table to the registrar through registerCommands.
void multiplay_link(RegisterSymbol reg) { registerCommands(reg, multiplayCommands); }

// Clears the last received message; it cannot fail, so it always reports success.
bool multiplay_create() { return startMultiplay(); }

// Leaves any open session, forgets its players and clears the last message, through stopMultiplay.
void multiplay_destroy() { stopMultiplay(); }
