// Multiplayer sessions.
#include "startup/library_module.h"

namespace {

const CommandEntry multiplayCommands[] = {
    {"%StartNetGame", notBuilt},
    {"%HostNetGame$game_name", notBuilt},
    {"%JoinNetGame$game_name$ip_address", notBuilt},
    {"StopNetGame", notBuilt},
    {"%CreateNetPlayer$name", notBuilt},
    {"DeleteNetPlayer%player", notBuilt},
    {"$NetPlayerName%player", notBuilt},
    {"%NetPlayerLocal%player", notBuilt},
    {"%SendNetMsg%type$msg%from_player%to_player=0%reliable=1", notBuilt},
    {"%RecvNetMsg", notBuilt},
    {"%NetMsgType", notBuilt},
    {"%NetMsgFrom", notBuilt},
    {"%NetMsgTo", notBuilt},
    {"$NetMsgData", notBuilt},
};

}  // namespace

void multiplay_link(RegisterSymbol reg) { registerCommands(reg, multiplayCommands); }

bool multiplay_create() { return true; }

void multiplay_destroy() {}
