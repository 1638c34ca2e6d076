// The host's side of a session: admitting machines, checking what members send, relaying messages.
#include <arpa/inet.h>

#include <algorithm>

#include "net/session/enet_library.h"
#include "net/session/session.h"
#include "net/session/session_limits.h"
#include "net/session/session_wire.h"

using namespace session_limits;
namespace wire = session_wire;

namespace {

// A Message packet is its kind byte followed by the NetMessage encoding; memberPacket and
// memberReceive read it back by skipping that one byte.
std::vector<uint8_t> messagePacket(const NetMessage& message) {
    std::vector<uint8_t> bytes = wire::Writer(wire::Message).bytes();
    appendNetMessage(bytes, message);
    return bytes;
}

}  // namespace

// A peer already in the roster goes to memberPacket, but only while this machine hosts. Any other
// peer must still be in arriving_, where its first packet either admits it, is held or closes it.
void Session::hostReceive(ENetPeer* peer, const uint8_t* bytes, size_t size, bool reliable) {
    if (Member* member = memberByPeer(peer)) {
        if (state_ == State::Hosting) memberPacket(*member, bytes, size, reliable);
        return;
    }
    auto arrival = arriving_.find(peer);
    if (arrival == arriving_.end()) return;  // a connection already being closed
    std::vector<uint8_t> packet(bytes, bytes + size);
    if (state_ == State::Hosting) {
        admit(peer, packet);
    } else if (size > 0 && bytes[0] == wire::Rejoin && arrival->second.held.empty()) {
        arrival->second.held = std::move(packet);  // the host may be moving here: decided once that is known
    } else {
        arriving_.erase(arrival);
        enetLibrary()->enet_peer_disconnect(peer, wire::Refused);
    }
}

// A new connection's first packet: a Join naming this session, or a Rejoin from a member awaited after a
// move, coming from the address the roster lists for it. Anything else is refused.
void Session::admit(ENetPeer* peer, const std::vector<uint8_t>& packet) {
    // The arrival is removed first, so the peer is no longer pending whichever way admit ends;
    // becomeHost therefore copies the held packets out before calling admit.
    arriving_.erase(peer);
    wire::Reader reader(packet.data(), packet.size());
    uint8_t kind = reader.u8();
    // A packet too short for these fields makes the Reader return zeros instead of reading past
    // its end.
    bool speaks = reader.u32() == wire::magic && reader.u8() == wire::version;
    // peer->address.host is in network order and is converted so it compares with the host-order
    // addresses kept in the roster; the port is used as ENet gives it.
    uint32_t address = ntohl(peer->address.host);
    uint16_t port = peer->address.port;
    if (speaks && kind == wire::Join) {
        std::string name = reader.text();
        // members_ holds only the other machines, since becomeHost removes this one. Keeping
        // member ids below 0x8000 keeps every player id positive, because ownerOf puts the owner
        // in the id's high 16 bits.
        bool room = members_.size() + 1 < wire::maxMembers && nextMemberId_ < 0x8000;
        if (reader.complete() && name == name_ && room) {
            Member member;
            member.id = nextMemberId_++;
            member.address = address;
            member.port = port;
            member.peer = peer;
            member.budget = packetBurst;
            members_.push_back(member);
            // The newcomer gets the full roster and players first; then every member, the newcomer
            // included, gets the updated member list.
            sendWelcome(member);
            broadcastMembers();
            return;
        }
    } else if (speaks && kind == wire::Rejoin) {
        Member* member = memberById(reader.u16());
        // A member is taken back, keeping its id, only when becomeHost left it without a peer and
        // it reconnects from exactly the address and port the roster lists.
        if (reader.complete() && member && !member->peer && member->address == address && member->port == port) {
            member->peer = peer;
            member->budget = packetBurst;
            sendWelcome(*member);
            return;
        }
    }
    enetLibrary()->enet_peer_disconnect(peer, wire::Refused);
}

// Everything a member sends is checked: a packet that does not parse, or breaks the rules of the roster, or
// goes past the member's budget, ends its connection; a message from a player it does not own is dropped.
void Session::memberPacket(Member& member, const uint8_t* bytes, size_t size, bool reliable) {
    // Each packet costs one unit plus one per KiB, so a 2048-byte packet costs 3. Budgets start at
    // packetBurst, and refillBudgets tops them up.
    member.budget -= 1 + static_cast<double>(size) / 1024;
    if (member.budget < 0) return dropMember(member.id, wire::Expelled);
    wire::Reader reader(bytes, size);
    uint8_t kind = reader.u8();
    if (kind == wire::Message) {
        NetMessage message;
        if (!readNetMessage(bytes + 1, size - 1, message)) return dropMember(member.id, wire::Expelled);
        auto from = players_.find(message.from);
        // A message from a player this member does not own, or from no known player, is dropped
        // silently rather than expelling the member.
        if (from != players_.end() && from->second.owner == member.id) relay(message, member.id, reliable);
        return;
    }
    // Player commands share one layout: kind, then a 32-bit player id, then any further fields.
    // Ownership is judged from the id's high 16 bits.
    int32_t id = static_cast<int32_t>(reader.u32());
    bool owns = ownerOf(id) == member.id;
    if (kind == wire::CreatePlayer) {
        std::string name = reader.text();
        // A creation must arrive reliably, for an id in the member's own range that is not yet
        // taken, and while the member is under the per-member player cap; any failure expels the
        // member.
        if (!reader.complete() || !reliable || !owns || players_.count(id) ||
            playersOf(member.id) >= wire::maxPlayersPerMember) {
            return dropMember(member.id, wire::Expelled);
        }
        addPlayer(id, name, member.id, true);
        wire::Writer created(wire::PlayerCreated);
        created.u32(static_cast<uint32_t>(id));
        created.text(name);
        // The creator is left out of the broadcast, since it already added the player itself.
        broadcast(created.bytes(), member.id);
    } else if (kind == wire::DeletePlayer) {
        if (!reader.complete() || !reliable || !owns) return dropMember(member.id, wire::Expelled);
        // Deleting an unknown player of one's own is ignored, not punished.
        if (!players_.count(id)) return;
        removePlayer(id, true);
        wire::Writer deleted(wire::PlayerDeleted);
        deleted.u32(static_cast<uint32_t>(id));
        broadcast(deleted.bytes(), member.id);
    } else {
        dropMember(member.id, wire::Expelled);
    }
}

// To every machine but the sender's, or to the machine that owns the receiving player.
void Session::relay(const NetMessage& message, uint16_t sender, bool reliable) {
    // Target 0 means every machine. Otherwise the target is the owner of message.to, and a message
    // to an unknown player goes nowhere.
    uint16_t target = 0;  // every machine
    if (message.to != 0) {
        auto to = players_.find(message.to);
        if (to == players_.end()) return;
        target = to->second.owner;
    }
    if (target == sender) return;
    // The host keeps its own copy as an event when the message is for everyone or for one of its
    // own players, but not when the host sent it. For example, member 3 sending to all gives the
    // host an event and is forwarded to every member but 3.
    if ((target == 0 || target == memberId_) && sender != memberId_) {
        SessionEvent event;
        event.kind = SessionEvent::Message;
        event.message = message;
        push(std::move(event));
    }
    if (target == memberId_) return;
    std::vector<uint8_t> packet = messagePacket(message);
    for (Member& member : members_) {
        if (member.id != sender && (target == 0 || member.id == target)) sendTo(member.peer, packet, reliable);
    }
}

// The member leaves the roster with its players, and everyone else is told.
void Session::dropMember(uint16_t id, uint32_t farewell) {
    Member* member = memberById(id);
    if (!member) return;
    // The disconnect comes before the erase, because member points into members_ and is not valid
    // after it.
    if (member->peer) enetLibrary()->enet_peer_disconnect(member->peer, farewell);
    members_.erase(std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.id == id; }));
    std::vector<int32_t> gone;
    // Player ids are gathered first and removed afterwards, rather than while players_ is being
    // iterated.
    for (const auto& [player, record] : players_) {
        if (record.owner == id) gone.push_back(player);
    }
    for (int32_t player : gone) {
        removePlayer(player, true);
        wire::Writer deleted(wire::PlayerDeleted);
        deleted.u32(static_cast<uint32_t>(player));
        // Passing the dropped id as except skips nobody, since that member is already off
        // members_.
        broadcast(deleted.bytes(), id);
    }
    broadcastMembers();
}

void Session::dropAbsentMembers() {
    // Ids are copied out first, because dropMember erases from members_ while this loop would
    // still be walking it.
    awaiting_ = false;
    std::vector<uint16_t> absent;
    for (const Member& member : members_) {
        if (!member.peer) absent.push_back(member.id);
    }
    for (uint16_t id : absent) dropMember(id, wire::Leaving);
}

void Session::writeRoster(wire::Writer& writer) const {
    // readRoster reads this back: the next id, a one-byte count, then each member's id, host-order
    // address and port. It refuses a count over maxMembers.
    writer.u16(nextMemberId_);
    writer.u8(static_cast<uint8_t>(members_.size()));
    for (const Member& member : members_) {
        writer.u16(member.id);
        writer.u32(member.address);
        writer.u16(member.port);
    }
}

void Session::sendWelcome(const Member& member) {
    // The fields follow the order applyWelcome reads: the receiver's own id, the host's id, the
    // roster, then a 16-bit player count and each player's id and name. Owners are not sent,
    // because the receiver derives them from the ids.
    wire::Writer welcome(wire::Welcome);
    welcome.u16(member.id);
    welcome.u16(memberId_);
    writeRoster(welcome);
    welcome.u16(static_cast<uint16_t>(players_.size()));
    for (const auto& [id, player] : players_) {
        welcome.u32(static_cast<uint32_t>(id));
        welcome.text(player.name);
    }
    sendTo(member.peer, welcome.bytes(), true);
}

void Session::broadcastMembers() {
    wire::Writer packet(wire::Members);
    writeRoster(packet);
    // An except of 0 leaves out no member, since applyWelcome refuses an id of 0.
    broadcast(packet.bytes(), 0);
}

void Session::broadcast(const std::vector<uint8_t>& packet, uint16_t except, bool reliable) {
    for (Member& member : members_) {
        if (member.id != except) sendTo(member.peer, packet, reliable);
    }
}

void Session::refillBudgets(Clock::time_point now) {
    // For example, 0.25 s since the last refill adds 250 to each member's budget, capped at 1000,
    // and 12.5 to the search budget, capped at 50.
    double seconds = std::chrono::duration<double>(now - lastRefill_).count();
    lastRefill_ = now;
    for (Member& member : members_) member.budget = std::min(packetBurst, member.budget + seconds * packetsPerSecond);
    searchBudget_ = std::min(searchBurst, searchBudget_ + seconds * searchBurst);
}

// The returned pointer stays valid only until members_ next changes.
Session::Member* Session::memberById(uint16_t id) {
    for (Member& member : members_) {
        if (member.id == id) return &member;
    }
    return nullptr;
}

Session::Member* Session::memberByPeer(ENetPeer* peer) {
    for (Member& member : members_) {
        if (member.peer == peer) return &member;
    }
    return nullptr;
}

size_t Session::playersOf(uint16_t owner) const {
    return static_cast<size_t>(std::count_if(players_.begin(), players_.end(),
                                             [&](const auto& entry) { return entry.second.owner == owner; }));
}
