// Multiplayer sessions: one session at a time, its players, and its messages and events turned into the
// messages a program receives (application types -128 ... 127; 100 a player joined, 101 a player left, 102
// this machine became the host, 200 the session was lost).
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "core/rt_string.h"
#include "host/host_runtime.h"
#include "net/multiplay_commands.h"
#include "net/session/session.h"
#include "net/session/session_addresses.h"
#include "net/session/session_search.h"
#include "net/dialog/setup_dialog.h"
#include "startup/runtime_error.h"

namespace {

struct NetPlayer {
    std::string name;
    bool remote = true;
};

struct LastMessage {
    int type = 0;
    int from = -1;
    int to = 0;
    std::string data;
};

std::unique_ptr<Session> session;
bool isHost = false;
std::map<int32_t, NetPlayer> playerTable;
std::deque<int32_t> newPlayers;  // remote players not yet reported to the program
LastMessage last;

// The session checks. The command's string arguments are released first, since the error ends the command.
void requireNoSession(std::initializer_list<RtString*> arguments = {}) {
    if (!session) return;
    for (RtString* argument : arguments) releaseString(argument);
    raiseRuntimeError("Multiplayer game already started");
}

void requireSession(std::initializer_list<RtString*> arguments = {}) {
    if (session) return;
    for (RtString* argument : arguments) releaseString(argument);
    raiseRuntimeError("Multiplayer game not started");
}

// Players of the session this machine does not know yet, added as remote and queued for reporting.
void learnPlayers() {
    for (const SessionPlayer& player : session->players()) {
        if (playerTable.count(player.id)) continue;
        playerTable[player.id] = NetPlayer{player.name, true};
        newPlayers.push_back(player.id);
    }
}

// After any successful start, the program hears of every player already there.
int started(std::unique_ptr<Session> opened, int result) {
    if (!opened) return 0;
    session = std::move(opened);
    playerTable.clear();
    newPlayers.clear();
    learnPlayers();
    isHost = result == 2;
    return result;
}

std::unique_ptr<Session> joinNamed(const std::string& name, const std::vector<uint32_t>& addresses, int port) {
    FoundSession found;
    if (!findSessionNamed(name, addresses, port, found)) return nullptr;
    return Session::join(name, found.address, found.port);
}

// One session event into the last message; false when it means nothing to the program.
void takeEvent(const SessionEvent& event) {
    switch (event.kind) {
        case SessionEvent::Message: {
            auto from = playerTable.find(event.message.from);
            if (from != playerTable.end() && !from->second.remote) return;  // sent by a player of this machine
            last.data = event.message.text;
            last.from = event.message.from;
            last.to = event.message.to;
            last.type = static_cast<int8_t>(event.message.type);
            return;
        }
        case SessionEvent::PlayerJoined:
            if (playerTable.count(event.player)) return;
            playerTable[event.player] = NetPlayer{event.name, true};
            newPlayers.push_back(event.player);
            return;
        case SessionEvent::PlayerLeft:
            if (playerTable.erase(event.player) == 0) return;
            last.from = event.player;
            last.type = 101;
            return;
        case SessionEvent::BecameHost:
            if (isHost) return;
            isHost = true;
            last.type = 102;
            return;
        case SessionEvent::Lost:
            last.type = 200;
            return;
    }
}

void pumpOrEnd() {
    HostRuntime* host = currentHost();
    if (host && !host->pumpMessages()) endProgram();
}

}  // namespace

int StartNetGame() {
    requireNoSession();
    pumpOrEnd();
    std::unique_ptr<Session> opened;
    int result = runSetupDialog(opened);
    if (HostRuntime* host = currentHost()) host->requestResume();
    int outcome = started(std::move(opened), result);
    pumpOrEnd();
    return outcome;
}

int HostNetGame(RtString* gameName) {
    requireNoSession({gameName});
    return started(Session::host(takeString(gameName), sessionPort()), 2);
}

// An empty address searches the local network; otherwise "host" or "host:port".
int JoinNetGame(RtString* gameName, RtString* ipAddress) {
    requireNoSession({gameName, ipAddress});
    std::string name = takeString(gameName);
    std::string address = takeString(ipAddress);
    if (address.empty()) return started(joinNamed(name, localSearchAddresses(), sessionPort()), 1);
    uint32_t host;
    int port;
    if (!parseSessionAddress(address, host, port)) return 0;
    return started(joinNamed(name, {host}, port), 1);
}

void StopNetGame() {
    session.reset();
    playerTable.clear();
    newPlayers.clear();
    isHost = false;
}

int CreateNetPlayer(RtString* name) {
    requireSession({name});
    std::string text = takeString(name);
    int32_t id = session->createPlayer(text);
    if (id == 0) return 0;
    playerTable[id] = NetPlayer{text, false};
    if (playerTable.size() == 1) learnPlayers();
    return id;
}

void DeleteNetPlayer(int player) {
    requireSession();
    if (!playerTable.count(player)) return;
    session->deletePlayer(player);
    playerTable.erase(player);
}

RtString* NetPlayerName(int player) {
    if (player == 0) return newString("<all>");
    auto found = playerTable.find(player);
    return newString(found == playerTable.end() ? "<unknown>" : found->second.name);
}

int NetPlayerLocal(int player) {
    auto found = playerTable.find(player);
    return found != playerTable.end() && !found->second.remote ? 1 : 0;
}

int SendNetMsg(int type, RtString* msg, int fromPlayer, int toPlayer, int reliable) {
    requireSession({msg});
    NetMessage message;
    message.from = fromPlayer;
    message.to = toPlayer;
    message.type = static_cast<uint8_t>(type);
    message.text = takeString(msg);
    return session->send(message, reliable != 0) ? 1 : 0;
}

int RecvNetMsg() {
    requireSession();
    last = LastMessage();
    for (;;) {
        if (last.type != 0) return 1;
        if (!newPlayers.empty()) {
            last.from = newPlayers.front();
            newPlayers.pop_front();
            last.type = 100;
            return 1;
        }
        SessionEvent event;
        if (!session->nextEvent(event)) return 0;
        takeEvent(event);
    }
}

int NetMsgType() { return last.type; }
int NetMsgFrom() { return last.from; }
int NetMsgTo() { return last.to; }
RtString* NetMsgData() { return newString(last.data); }

bool startMultiplay() {
    last = LastMessage();
    return true;
}

void stopMultiplay() {
    StopNetGame();
    last = LastMessage();
}
