// A raw ENet connection to a session on this machine that speaks the session protocol by hand, to misbehave
// in ways a real member never would, and the packets it sends.
#pragma once
#include <arpa/inet.h>
#include <enet/enet.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "net/session/net_message.h"
#include "net/session/session_wire.h"

namespace net_test {

namespace wire = session_wire;

inline std::vector<uint8_t> joinPacket(const std::string& name) {
    wire::Writer writer(wire::Join);
    writer.u32(wire::magic);
    writer.u8(wire::version);
    writer.text(name);
    return writer.bytes();
}

inline std::vector<uint8_t> messagePacket(int32_t from, int32_t to, uint8_t type, const std::string& text) {
    std::vector<uint8_t> bytes = wire::Writer(wire::Message).bytes();
    appendNetMessage(bytes, NetMessage{from, to, type, text});
    return bytes;
}

inline std::vector<uint8_t> playerPacket(wire::Kind kind, int32_t id, const std::string& name) {
    wire::Writer writer(kind);
    writer.u32(static_cast<uint32_t>(id));
    if (kind == wire::CreatePlayer) writer.text(name);
    return writer.bytes();
}

class RawPeer {
public:
    explicit RawPeer(int port) {
        enet_initialize();
        enet_ = enet_host_create(nullptr, 1, 2, 0, 0);
        enet_->checksum = enet_crc32;
        ENetAddress address{htonl(INADDR_LOOPBACK), static_cast<enet_uint16>(port)};
        peer_ = enet_host_connect(enet_, &address, 2, 0);
        ENetEvent event;
        connected_ = service(event, 3000) && event.type == ENET_EVENT_TYPE_CONNECT;
    }
    ~RawPeer() { enet_host_destroy(enet_); }

    bool connected() const { return connected_; }

    // Ends the connection at once, as a member that leaves does.
    void disconnect() {
        enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(enet_);
    }

    void send(const std::vector<uint8_t>& bytes, bool reliable = true) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, reliable ? 0 : 1, packet);
        enet_host_flush(enet_);
    }

    // Joins with a Join packet; the member id from the welcome, or 0.
    uint16_t join(const std::string& name) {
        send(joinPacket(name));
        std::optional<std::vector<uint8_t>> welcome = receive(wire::Welcome);
        return welcome && welcome->size() >= 3 ? static_cast<uint16_t>((*welcome)[1] | (*welcome)[2] << 8) : 0;
    }

    // The next packet of the kind within a few seconds, skipping others; nothing once disconnected.
    std::optional<std::vector<uint8_t>> receive(uint8_t kind, int milliseconds = 3000) {
        ENetEvent event;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            if (!service(event, 20)) continue;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                farewell_ = event.data;
                return std::nullopt;
            }
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            std::vector<uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            if (!bytes.empty() && bytes[0] == kind) return bytes;
        }
        return std::nullopt;
    }

    // The farewell the session ended the connection with, waiting up to milliseconds for it; -1 for none.
    long farewell(int milliseconds = 3000) {
        if (farewell_ < 0) receive(0, milliseconds);
        return farewell_;
    }

private:
    bool service(ENetEvent& event, int milliseconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do {
            if (enet_host_service(enet_, &event, 5) > 0) return true;
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

    ENetHost* enet_;
    ENetPeer* peer_;
    bool connected_ = false;
    long farewell_ = -1;
};

}  // namespace net_test
