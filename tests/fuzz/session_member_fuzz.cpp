// Packets the host of a multiplayer session sends to a member that joins it: whatever arrives, the member
// takes the roster and the messages or leaves the session, never a crash. The host is trusted with the
// roster but not with the bytes.
//
// An input is a run of packets as for the session target (flags byte, 16-bit length, bytes), sent in order
// by a host of the test's own to a member as soon as that member asks to join. The member never gets to
// move the session to the addresses a roster names: it leaves before its host ever does.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "fuzz/session_packets.h"
#include "net/free_port.h"
#include "net/session/session.h"

namespace {

int port = 0;

// A host of the test's own, which only ever talks to one member.
class ScriptedHost {
public:
    ScriptedHost() {
        ENetAddress address{htonl(INADDR_LOOPBACK), static_cast<enet_uint16>(port)};
        enet_ = enet_host_create(&address, 1, 2, 0, 0);
        if (!enet_) std::abort();
        enet_->checksum = enet_crc32;
    }
    ~ScriptedHost() { enet_host_destroy(enet_); }

    // Serves the connection for a while; the member once it has asked to join, else null.
    ENetPeer* serve(int milliseconds) {
        ENetEvent event;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            if (enet_host_service(enet_, &event, 2) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
                joined_ = event.peer;
            }
        }
        return joined_;
    }

    void send(ENetPeer* member, const std::vector<uint8_t>& bytes, bool reliable) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(member, reliable ? 0 : 1, packet);
        enet_host_flush(enet_);
    }

    void drop(ENetPeer* member) {
        enet_peer_disconnect_now(member, 0);
        enet_host_flush(enet_);
    }

private:
    ENetHost* enet_;
    ENetPeer* joined_ = nullptr;
};

// Runs work on a thread of its own while the host keeps serving, so that the member's handshakes and
// farewells are answered.
template <class Work>
void whileServing(ScriptedHost& host, Work work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) host.serve(5);
    worker.join();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    port = net_test::freePort(SOCK_DGRAM);
    enet_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<SessionPacket> packets = sessionPacketsOf(data, size);
    ScriptedHost host;
    std::unique_ptr<Session> member;
    std::atomic<bool> joinReturned{false};
    std::thread joiner([&] {
        member = Session::join("Arena", INADDR_LOOPBACK, port);
        joinReturned = true;
    });
    ENetPeer* peer = nullptr;
    for (int i = 0; i < 200 && !peer && !joinReturned; ++i) peer = host.serve(10);
    if (peer) {
        for (const SessionPacket& packet : packets) host.send(peer, packet.bytes, packet.reliable);
        host.serve(20);
        // A member still waiting for a welcome that never came is dropped while it is joining, when losing
        // the host cannot move the session anywhere.
        if (!joinReturned) host.drop(peer);
    }
    while (!joinReturned) host.serve(5);
    joiner.join();
    if (member) {
        host.serve(20);  // the rest of the packets
        SessionEvent event;
        while (member->nextEvent(event)) {}
        member->players();
        whileServing(host, [&] { member.reset(); });
    }
    return 0;
}
