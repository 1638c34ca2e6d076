// Packets a member sends to the host of a multiplayer session, and the message and search packets every
// machine reads: whatever arrives, the host drops or expels the sender and goes on hosting, never a crash.
//
// An input is a run of packets (session_packets.h) sent in order over one connection to a session hosted
// for that input alone, so the connection, once joined, is always member 2, and the host's player alice is
// 65537.
#include <sys/socket.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/session_packets.h"
#include "net/free_port.h"
#include "net/raw_peer.h"
#include "net/session/net_message.h"
#include "net/session/session.h"
#include "net/session/session_search.h"

namespace {

int port = 0;

// The parsers every machine runs on what arrives, whoever sent it.
void parseAlone(const std::vector<uint8_t>& bytes) {
    NetMessage message;
    if (readNetMessage(bytes.data(), bytes.size(), message)) {
        std::vector<uint8_t> again;
        appendNetMessage(again, message);
        if (again != bytes) std::abort();  // a message reads back as it was written
    }
    session_search::isQuery(bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    port = net_test::freePort(SOCK_DGRAM);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<SessionPacket> packets = sessionPacketsOf(data, size);
    for (const SessionPacket& packet : packets) parseAlone(packet.bytes);
    std::unique_ptr<Session> host = Session::host("Arena", port);
    if (!host || host->createPlayer("alice") != 65537) std::abort();
    {
        net_test::RawPeer peer(port);
        if (!peer.connected()) return 0;  // a busy machine: nothing was tried
        for (const SessionPacket& packet : packets) peer.send(packet.bytes, packet.reliable);
        peer.farewell(30);  // the host acts on the packets, or ends the connection
        peer.disconnect();
    }
    SessionEvent event;
    while (host->nextEvent(event)) {}
    if (!host->isHost() || host->players().empty()) std::abort();  // the session is still hosted, alice in it
    return 0;
}
