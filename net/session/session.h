// A multiplayer session between machines, over ENet (reliable and unreliable delivery over UDP).
//
// The protocol. One machine hosts the session; every other machine (a member) holds one ENet connection to
// the host, and the host relays each application message to the machine that owns its receiving player
// (or to every machine). The host hands out member ids (1 for the first host, then 2, 3 ... in the order
// machines join) and keeps the roster: the members with their addresses as the host sees them, and every
// player with its name. A player id is its owner's member id times 65536 plus a number the owner counts up,
// so a machine names its players without asking, and anyone can tell which machine owns a player.
//
// Packets are those of session_wire.h. A member joins with Join (the session name must match) and gets
// Welcome (its member id and the whole roster); the host then sends every member the new member list and
// tells each PlayerCreated / PlayerDeleted as players come and go. A member's packets are checked before
// the host acts: a message whose from field names a player the member does not own is dropped; a packet
// that does not parse, names too long, too many players, or more packets than the member's budget allows
// (a flood) end the member's connection (farewell Expelled).
//
// When the host leaves, or its connection times out, the session moves to the member that joined first:
// that machine becomes host and waits a few seconds for the others, which connect to it with Rejoin from
// the address the roster lists for them; members that do not come back in time are dropped with their
// players. A member that cannot reach the new host, or that the host expelled or refused, has lost the
// session.
//
// Sessions are found by the search packets of session_search.h, answered on the session's own socket.
#pragma once
#include <enet/enet.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/session/net_message.h"
#include "net/session/session_wire.h"

struct SessionEvent {
    enum Kind { PlayerJoined, PlayerLeft, Message, BecameHost, Lost };
    Kind kind = Lost;
    int32_t player = 0;  // PlayerJoined, PlayerLeft
    std::string name;    // PlayerJoined
    NetMessage message;  // Message
};

struct SessionPlayer {
    int32_t id = 0;
    std::string name;
};

class Session {
public:
    // Hosts a session of that name on the port; null when the port cannot be had or the name is too long.
    static std::unique_ptr<Session> host(const std::string& name, int port);
    // Joins the session of that name at the address and port; null when that fails.
    static std::unique_ptr<Session> join(const std::string& name, uint32_t address, int port);
    ~Session();  // leaves the session, telling the others

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool isHost();
    // Every player of the session, this machine's own included.
    std::vector<SessionPlayer> players();
    // A new player of this machine; 0 when the name is too long, this machine has its most players, or the
    // session is lost or moving.
    int32_t createPlayer(const std::string& name);
    void deletePlayer(int32_t id);
    // Sends to one player or all (to 0); false when from is not a player of this machine, the text is too
    // long, or the session is lost or moving.
    bool send(const NetMessage& message, bool reliable);
    // The next event, without waiting; false when none is waiting.
    bool nextEvent(SessionEvent& event);

    // Events kept for the program at most; past that, messages for it are dropped.
    static constexpr size_t maxEvents = 4096;

private:
    enum class State { Connecting, Joined, Moving, Lost, Hosting };
    struct Member {
        uint16_t id = 0;
        uint32_t address = 0;      // host order, as the host sees the machine
        uint16_t port = 0;
        ENetPeer* peer = nullptr;  // host side: the connection; null while awaited after a move
        double budget = 0;         // host side: packets it may still send at once
    };
    struct Player {
        std::string name;
        uint16_t owner = 0;
    };
    using Clock = std::chrono::steady_clock;
    struct Arrival {
        Clock::time_point since;
        std::vector<uint8_t> held;  // a Rejoin that came before this machine took over as host
    };

    Session(ENetHost* enet, const std::string& name, State state);
    void start();
    void run();
    void handle(const ENetEvent& event);
    void housekeeping(Clock::time_point now);
    void sayGoodbye();

    // Host role (session_host.cpp).
    void hostReceive(ENetPeer* peer, const uint8_t* bytes, size_t size, bool reliable);
    void admit(ENetPeer* peer, const std::vector<uint8_t>& packet);
    void memberPacket(Member& member, const uint8_t* bytes, size_t size, bool reliable);
    void relay(const NetMessage& message, uint16_t sender, bool reliable);
    void dropMember(uint16_t id, uint32_t farewell);
    void dropAbsentMembers();
    void writeRoster(session_wire::Writer& writer) const;
    bool readRoster(session_wire::Reader& reader);
    void sendWelcome(const Member& member);
    void broadcastMembers();
    void broadcast(const std::vector<uint8_t>& packet, uint16_t except, bool reliable = true);
    void refillBudgets(Clock::time_point now);
    Member* memberById(uint16_t id);
    Member* memberByPeer(ENetPeer* peer);
    size_t playersOf(uint16_t owner) const;
    static int answerSearch(ENetHost* enet, ENetEvent* event);

    // Member role (session_member.cpp).
    void memberReceive(const uint8_t* bytes, size_t size);
    bool applyWelcome(const uint8_t* bytes, size_t size);
    void hostGone(uint32_t farewell);
    void moveTo(const Member& successor);
    void becomeHost();
    void lose();

    // Both roles.
    void addPlayer(int32_t id, const std::string& name, uint16_t owner, bool report);
    void removePlayer(int32_t id, bool report);
    void push(SessionEvent event);
    bool sendTo(ENetPeer* peer, const std::vector<uint8_t>& packet, bool reliable);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
    bool stopping_ = false;
    ENetHost* enet_;
    std::string name_;
    State state_;
    uint16_t memberId_ = 0;
    uint16_t hostMemberId_ = 0;
    uint16_t nextMemberId_ = 2;
    uint16_t nextPlayerNumber_ = 1;
    ENetPeer* hostPeer_ = nullptr;  // member side: the connection to the host
    std::vector<uint8_t> joinRequest_;  // member side: the Join or Rejoin sent once connected
    Clock::time_point moveDeadline_;    // member side: when a move that has not succeeded is given up
    std::vector<Member> members_;   // every machine but the host, in the order in which they would take over
    std::map<int32_t, Player> players_;
    std::map<ENetPeer*, Arrival> arriving_;  // connections that have not joined yet
    Clock::time_point awaitUntil_;           // host side after a move: when members still missing are dropped
    bool awaiting_ = false;
    Clock::time_point lastRefill_;
    double searchBudget_ = 0;  // search answers this host may still send at once
    std::deque<SessionEvent> events_;
};
