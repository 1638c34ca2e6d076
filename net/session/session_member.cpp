// A member's side of a session: following the host's roster, and moving to a new host when it leaves.
#include <arpa/inet.h>

#include <algorithm>

#include "net/session/enet_library.h"
#include "net/session/session.h"
#include "net/session/session_limits.h"
#include "net/session/session_wire.h"

using namespace session_limits;
namespace wire = session_wire;

// The host is trusted with the roster, but not with the bytes: anything that does not parse, or would
// break the roster's limits, ends the session for this machine.
void Session::memberReceive(const uint8_t* bytes, size_t size) {
    wire::Reader reader(bytes, size);
    uint8_t kind = reader.u8();
    if (state_ == State::Connecting || state_ == State::Moving) {
        if (kind != wire::Welcome || !applyWelcome(bytes, size)) return lose();
        state_ = State::Joined;
        changed_.notify_all();
        return;
    }
    if (state_ != State::Joined) return;
    bool good = false;
    if (kind == wire::Members) {
        good = readRoster(reader) && reader.complete();
    } else if (kind == wire::PlayerCreated) {
        int32_t id = static_cast<int32_t>(reader.u32());
        std::string name = reader.text();
        uint16_t owner = ownerOf(id);
        good = reader.complete() && owner != memberId_ && playersOf(owner) < wire::maxPlayersPerMember;
        if (good && !players_.count(id)) addPlayer(id, name, owner, true);
    } else if (kind == wire::PlayerDeleted) {
        int32_t id = static_cast<int32_t>(reader.u32());
        good = reader.complete() && ownerOf(id) != memberId_;
        if (good) removePlayer(id, true);
    } else if (kind == wire::Message) {
        SessionEvent event;
        event.kind = SessionEvent::Message;
        good = readNetMessage(bytes + 1, size - 1, event.message);
        if (good) push(std::move(event));
    }
    if (!good) lose();
}

// The member list: the next member id, then each member's id, address and port.
bool Session::readRoster(wire::Reader& reader) {
    uint16_t next = reader.u16();
    size_t count = reader.u8();
    if (count > wire::maxMembers) return false;
    std::vector<Member> members(count);
    for (Member& member : members) {
        member.id = reader.u16();
        member.address = reader.u32();
        member.port = reader.u16();
    }
    if (reader.failed()) return false;
    nextMemberId_ = next;
    members_ = std::move(members);
    return true;
}

// The whole roster, on joining or after moving to a new host; after a move, the players that changed are
// reported.
bool Session::applyWelcome(const uint8_t* bytes, size_t size) {
    wire::Reader reader(bytes + 1, size - 1);
    uint16_t me = reader.u16();
    uint16_t host = reader.u16();
    if (!readRoster(reader)) return false;
    size_t count = reader.u16();
    if (count > wire::maxMembers * wire::maxPlayersPerMember) return false;
    std::map<int32_t, Player> roster;
    for (size_t i = 0; i < count; ++i) {
        int32_t id = static_cast<int32_t>(reader.u32());
        roster[id] = Player{reader.text(), ownerOf(id)};
    }
    bool moved = state_ == State::Moving;
    if (!reader.complete() || me == 0 || (moved && me != memberId_)) return false;
    memberId_ = me;
    hostMemberId_ = host;
    bool report = moved;
    std::vector<int32_t> gone;
    for (const auto& [id, player] : players_) {
        if (!roster.count(id) && player.owner != memberId_) gone.push_back(id);
    }
    for (int32_t id : gone) removePlayer(id, report);
    for (const auto& [id, player] : roster) {
        if (!players_.count(id)) addPlayer(id, player.name, player.owner, report);
    }
    return true;
}

// The host's connection ended. Expelled or refused, or while joining or moving: the session is lost.
// Otherwise the host left (or stopped answering): its players go, and the session moves to the member that
// joined first, which may be this machine.
void Session::hostGone(uint32_t farewell) {
    if (state_ == State::Connecting) {
        state_ = State::Lost;
        changed_.notify_all();
        return;
    }
    if (state_ != State::Joined || farewell == wire::Expelled || farewell == wire::Refused) return lose();
    std::vector<int32_t> gone;
    for (const auto& [id, player] : players_) {
        if (player.owner == hostMemberId_) gone.push_back(id);
    }
    for (int32_t id : gone) removePlayer(id, true);
    if (members_.empty() || members_.front().id == memberId_) return becomeHost();
    moveTo(members_.front());
}

void Session::moveTo(const Member& successor) {
    ENetAddress address{htonl(successor.address), successor.port};
    hostPeer_ = enetLibrary()->enet_host_connect(enet_, &address, channels, 0);
    if (!hostPeer_) return lose();
    enetLibrary()->enet_peer_timeout(hostPeer_, 0, timeoutMinimum, timeoutMaximum);
    hostMemberId_ = successor.id;
    wire::Writer rejoin(wire::Rejoin);
    rejoin.u32(wire::magic);
    rejoin.u8(wire::version);
    rejoin.u16(memberId_);
    joinRequest_ = rejoin.bytes();
    state_ = State::Moving;
    moveDeadline_ = Clock::now() + joinWait;
}

// This machine hosts from now on. The other members have a while to come back; rejoins that arrived before
// this machine knew are taken now.
void Session::becomeHost() {
    state_ = State::Hosting;
    hostMemberId_ = memberId_;
    members_.erase(std::remove_if(members_.begin(), members_.end(), [&](const Member& m) { return m.id == memberId_; }),
                   members_.end());
    for (Member& member : members_) {
        member.peer = nullptr;
        member.budget = packetBurst;
    }
    awaiting_ = true;
    awaitUntil_ = Clock::now() + rejoinWait;
    SessionEvent event;
    event.kind = SessionEvent::BecameHost;
    push(std::move(event));
    std::vector<std::pair<ENetPeer*, std::vector<uint8_t>>> held;
    for (auto& [peer, arrival] : arriving_) {
        if (!arrival.held.empty()) held.emplace_back(peer, std::move(arrival.held));
    }
    for (auto& [peer, packet] : held) admit(peer, packet);
}

void Session::lose() {
    if (hostPeer_) enetLibrary()->enet_peer_disconnect_now(hostPeer_, wire::Leaving);
    hostPeer_ = nullptr;
    bool wasConnecting = state_ == State::Connecting;
    state_ = State::Lost;
    if (wasConnecting) {
        changed_.notify_all();
        return;
    }
    SessionEvent event;
    event.kind = SessionEvent::Lost;
    push(std::move(event));
}
