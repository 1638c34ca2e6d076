/*
 * Creates, runs and tears down a Session and holds the parts both roles share; the host and member
 * roles are in session_host.cpp and session_member.cpp. host and join build the ENet host and then
 * start a worker thread. The worker services ENet, hands each event to the host or member side,
 * and does the timed housekeeping. mutex_ guards all of the session's state: the worker holds it
 * except while it polls the socket, and the public calls lock it, so the program's calls never
 * interleave with the network's events. Events for the program wait in events_ until nextEvent
 * takes them.
 */
#include "net/session/session.h"

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>

#include "net/session/enet_library.h"
#include "net/session/session_limits.h"
#include "net/session/session_search.h"
#include "net/session/session_wire.h"

using namespace session_limits;
namespace wire = session_wire;

namespace {

// A host for the session's connections, bound to any local address and the port (0: the system chooses).
ENetHost* createEnetHost(int port) {
    // A function-local static, so the library is initialised at most once per process. If loading
    // or enet_initialize fails, every later session fails here without trying again.
    static const bool started = enetLibrary() && enetLibrary()->enet_initialize() == 0;
    if (!started) return nullptr;
    ENetAddress address{ENET_HOST_ANY, static_cast<enet_uint16>(port)};
    ENetHost* enet = enetLibrary()->enet_host_create(&address, peerLimit, channels, 0, 0);
    if (!enet) return nullptr;
    enet->checksum = enetLibrary()->enet_crc32;  // stray datagrams are dropped before they are parsed
    // Caps packet size, allows four packets' worth of queued data, and admits up to maxMembers
    // connections from one address.
    enet->maximumPacketSize = wire::maxPacket;
    enet->maximumWaitingData = 4 * wire::maxPacket;
    enet->duplicatePeers = wire::maxMembers;
    return enet;
}

// Join carries the type, magic, version and session name, which the host checks before it admits
// the machine.
std::vector<uint8_t> joinPacket(const std::string& name) {
    wire::Writer writer(wire::Join);
    writer.u32(wire::magic);
    writer.u8(wire::version);
    writer.text(name);
    return writer.bytes();
}

}  // namespace

std::unique_ptr<Session> Session::host(const std::string& name, int port) {
    // The name is checked before any socket is opened.
    if (name.size() > wire::maxNameLength) return nullptr;
    ENetHost* enet = createEnetHost(port);
    if (!enet) return nullptr;
    std::unique_ptr<Session> session(new Session(enet, name, State::Hosting));
    // The first host takes member id 1 and is its own host.
    session->memberId_ = session->hostMemberId_ = 1;
    session->start();
    return session;
}

std::unique_ptr<Session> Session::join(const std::string& name, uint32_t address, int port) {
    if (name.size() > wire::maxNameLength) return nullptr;
    ENetHost* enet = createEnetHost(0);
    if (!enet) return nullptr;
    std::unique_ptr<Session> session(new Session(enet, name, State::Connecting));
    ENetAddress target{htonl(address), static_cast<enet_uint16>(port)};
    session->hostPeer_ = enetLibrary()->enet_host_connect(enet, &target, channels, 0);
    // Returning null destroys the session: no worker is running yet, so the destructor only says
    // goodbye and destroys the ENet host.
    if (!session->hostPeer_) return nullptr;
    enetLibrary()->enet_peer_timeout(session->hostPeer_, 0, timeoutMinimum, timeoutMaximum);
    session->joinRequest_ = joinPacket(name);
    // The worker sends joinRequest_ once ENet reports the connection (see handle), so the request
    // must be stored before start.
    session->start();
    // Declared after session, so on return the lock is released before a discarded session's
    // destructor locks the mutex.
    std::unique_lock<std::mutex> lock(session->mutex_);
    // Waits at most joinWait for the state to leave Connecting; the predicate is checked again on
    // each wakeup. Any outcome other than Joined, including a timeout, returns null.
    session->changed_.wait_for(lock, joinWait, [&] { return session->state_ != State::Connecting; });
    if (session->state_ != State::Joined) return nullptr;
    return session;
}

Session::Session(ENetHost* enet, const std::string& name, State state)
    : enet_(enet), name_(name), state_(state), lastRefill_(Clock::now()), searchBudget_(searchBurst) {
    // ENet calls the intercept for each received datagram before parsing it, so search queries are
    // answered without disturbing the connections.
    enet_->intercept = answerSearch;
}

Session::~Session() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so the worker sees it at its next loop check. The worker is joined
        // before the ENet host is used or destroyed here.
        stopping_ = true;
    }
    if (worker_.joinable()) worker_.join();
    sayGoodbye();
    enetLibrary()->enet_host_destroy(enet_);
}

// Tells every connected machine that this one leaves, and gives the farewells a moment to arrive.
void Session::sayGoodbye() {
    // Counts the connections still open; each DISCONNECT event counts one down.
    size_t open = 0;
    for (size_t i = 0; i < enet_->peerCount; ++i) {
        ENetPeer& peer = enet_->peers[i];
        if (peer.state != ENET_PEER_STATE_CONNECTED) continue;
        enetLibrary()->enet_peer_disconnect(&peer, wire::Leaving);
        ++open;
    }
    // The farewells get at most 300 ms in total, waiting in 20 ms steps.
    auto until = Clock::now() + std::chrono::milliseconds(300);
    ENetEvent event;
    while (open > 0 && Clock::now() < until) {
        int got = enetLibrary()->enet_host_service(enet_, &event, 20);
        if (got < 0) break;
        if (got > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) --open;
        // Packets that still arrive during the goodbye are freed, not handled.
        if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enetLibrary()->enet_packet_destroy(event.packet);
    }
}

// The lambda captures this, so the destructor's join must run before the object goes away.
void Session::start() { worker_ = std::thread([this] { run(); }); }

namespace {
// The intercept is a plain function with no session pointer, so run sets this first. On any other
// thread, as during sayGoodbye, it is null and answerSearch leaves the datagram to ENet.
thread_local Session* serving = nullptr;  // the session whose worker runs on this thread
}

// Answers a search on the session's own socket while this machine hosts; every datagram that is a search is
// taken out of the connections' way, answered or not.
int Session::answerSearch(ENetHost* enet, ENetEvent*) {
    Session* session = serving;
    if (!session || !session_search::isQuery(enet->receivedData, enet->receivedDataLength)) return 0;
    // Reading state_ without locking relies on the intercept running inside enet_host_service,
    // which run calls while it holds mutex_. Each answer costs one unit of a budget that
    // refillBudgets tops up.
    if (session->state_ == State::Hosting && session->searchBudget_ >= 1) {
        session->searchBudget_ -= 1;
        std::vector<uint8_t> bytes = session_search::answer(session->name_, static_cast<int>(session->players_.size()));
        ENetBuffer buffer{bytes.data(), bytes.size()};
        enetLibrary()->enet_socket_send(enet->socket, &enet->receivedAddress, &buffer, 1);
    }
    // Returns 1 for every query, answered or not, so a member, or a host out of budget, still
    // drops it.
    return 1;
}

void Session::run() {
    serving = this;
    // The lock is held through servicing and housekeeping. It is released only around poll, which
    // is when the public calls can run.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        ENetEvent event;
        size_t handled = 0;
        // A timeout of 0 never blocks. The cap of eventsPerRound means housekeeping still runs
        // during a flood of packets.
        while (handled < eventsPerRound && enetLibrary()->enet_host_service(enet_, &event, 0) > 0) {
            handle(event);
            ++handled;
        }
        housekeeping(Clock::now());
        lock.unlock();
        pollfd watched{enet_->socket, POLLIN, 0};
        // Sleeps only when the queue was drained; otherwise the loop goes round at once. The 10 ms
        // limit also bounds how soon stopping_ is noticed.
        if (handled < eventsPerRound) poll(&watched, 1, 10);
        lock.lock();
    }
}

void Session::handle(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // This member's own connection to its host is now up, so it sends the stored Join or
            // Rejoin. Any other connection is incoming; it gets the same timeouts and waits in
            // arriving_ until it joins.
            if (event.peer == hostPeer_) {
                sendTo(hostPeer_, joinRequest_, true);
            } else {
                enetLibrary()->enet_peer_timeout(event.peer, 0, timeoutMinimum, timeoutMaximum);
                arriving_[event.peer] = Arrival{Clock::now(), {}};
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            // Channel 0 is reliable and channel 1 unreliable, matching the channels sendTo uses.
            bool reliable = event.channelID == 0;
            const uint8_t* bytes = event.packet->data;
            size_t size = event.packet->dataLength;
            if (event.peer == hostPeer_) memberReceive(bytes, size);
            else hostReceive(event.peer, bytes, size, reliable);
            // The packet is freed right after dispatch, so handlers must copy any bytes they keep.
            enetLibrary()->enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer == hostPeer_) {
                hostPeer_ = nullptr;
                // event.data is the farewell code the other side passed to enet_peer_disconnect.
                hostGone(event.data);
            } else if (Member* member = memberByPeer(event.peer)) {
                // The connection is already closed, so its pointer is cleared before the member is
                // dropped.
                member->peer = nullptr;
                dropMember(member->id, wire::Leaving);
            } else {
                arriving_.erase(event.peer);
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void Session::housekeeping(Clock::time_point now) {
    refillBudgets(now);
    for (auto arrival = arriving_.begin(); arrival != arriving_.end();) {
        // Connections that have not joined within arrivalWait are refused and removed; erase
        // returns the next iterator.
        if (now - arrival->second.since < arrivalWait) {
            ++arrival;
            continue;
        }
        enetLibrary()->enet_peer_disconnect(arrival->first, wire::Refused);
        arrival = arriving_.erase(arrival);
    }
    if (state_ == State::Hosting && awaiting_ && now >= awaitUntil_) dropAbsentMembers();
    if (state_ == State::Moving && now >= moveDeadline_) lose();
}

bool Session::isHost() {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Hosting;
}

std::vector<SessionPlayer> Session::players() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SessionPlayer> all;
    for (const auto& [id, player] : players_) all.push_back({id, player.name});
    return all;
}

int32_t Session::createPlayer(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool connected = state_ == State::Hosting || state_ == State::Joined;
    // A nextPlayerNumber_ of 0 means the 16-bit counter wrapped after 65535 players, so no fresh
    // ids are left.
    if (!connected || name.size() > wire::maxNameLength || nextPlayerNumber_ == 0 ||
        playersOf(memberId_) >= wire::maxPlayersPerMember) {
        return 0;
    }
    // Example: member 2 with number 3 gives 2 << 16 | 3 = 131075 = 2 * 65536 + 3. The shift is
    // done unsigned so a high member id cannot overflow.
    int32_t id = static_cast<int32_t>(static_cast<uint32_t>(memberId_) << 16 | nextPlayerNumber_++);
    // Players of this machine are not reported as events.
    addPlayer(id, name, memberId_, false);
    // The host announces the player itself; a member asks the host to announce it.
    wire::Writer packet(state_ == State::Hosting ? wire::PlayerCreated : wire::CreatePlayer);
    packet.u32(static_cast<uint32_t>(id));
    packet.text(name);
    if (state_ == State::Hosting) broadcast(packet.bytes(), memberId_);
    else sendTo(hostPeer_, packet.bytes(), true);
    // Flushing sends at once instead of waiting for the worker's next service call.
    enetLibrary()->enet_host_flush(enet_);
    return id;
}

void Session::deletePlayer(int32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto player = players_.find(id);
    // Only players this machine owns can be deleted; other ids are ignored.
    if (player == players_.end() || player->second.owner != memberId_) return;
    removePlayer(id, false);
    wire::Writer packet(state_ == State::Hosting ? wire::PlayerDeleted : wire::DeletePlayer);
    packet.u32(static_cast<uint32_t>(id));
    if (state_ == State::Hosting) broadcast(packet.bytes(), memberId_);
    else if (state_ == State::Joined) sendTo(hostPeer_, packet.bytes(), true);
    enetLibrary()->enet_host_flush(enet_);
}

bool Session::send(const NetMessage& message, bool reliable) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto from = players_.find(message.from);
    // The sender must be a player of this machine, and the receiver either 0 or a known player.
    bool known = from != players_.end() && from->second.owner == memberId_ &&
                 (message.to == 0 || players_.count(message.to));
    if (!known || message.text.size() > wire::maxMessageText) return false;
    if (state_ == State::Hosting) {
        relay(message, memberId_, reliable);
    } else {
        if (state_ != State::Joined) return false;
        wire::Writer packet(wire::Message);
        // The Message packet's own header comes first, and the message bytes are appended after
        // it.
        std::vector<uint8_t> bytes = packet.bytes();
        appendNetMessage(bytes, message);
        if (!sendTo(hostPeer_, bytes, reliable)) return false;
    }
    enetLibrary()->enet_host_flush(enet_);
    return true;
}

bool Session::nextEvent(SessionEvent& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

void Session::addPlayer(int32_t id, const std::string& name, uint16_t owner, bool report) {
    // An existing entry with the same id is overwritten.
    players_[id] = Player{name, owner};
    if (!report) return;
    SessionEvent event;
    event.kind = SessionEvent::PlayerJoined;
    event.player = id;
    event.name = name;
    push(std::move(event));
}

void Session::removePlayer(int32_t id, bool report) {
    // An unknown id raises no event.
    if (players_.erase(id) == 0 || !report) return;
    SessionEvent event;
    event.kind = SessionEvent::PlayerLeft;
    event.player = id;
    push(std::move(event));
}

// Messages beyond the program's share are dropped; changes of the session always have room, since the
// roster's limits bound them.
void Session::push(SessionEvent event) {
    // Messages stop at maxEvents, while other events may fill up to 2 * maxEvents. With 4096
    // queued, a new message is dropped but a PlayerLeft is still kept.
    if (event.kind == SessionEvent::Message && events_.size() >= maxEvents) return;
    if (events_.size() >= 2 * maxEvents) return;
    events_.push_back(std::move(event));
}

bool Session::sendTo(ENetPeer* peer, const std::vector<uint8_t>& bytes, bool reliable) {
    // A null peer, such as hostPeer_ after the host has gone, fails the send.
    if (!peer) return false;
    ENetPacket* packet =
        enetLibrary()->enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    // On failure the packet is destroyed here, since ENet took none of it.
    if (enetLibrary()->enet_peer_send(peer, reliable ? 0 : 1, packet) == 0) return true;
    enetLibrary()->enet_packet_destroy(packet);
    return false;
}
