// The bytes of the session protocol: packet kinds, the limits every peer is held to, and a writer and a
// reader that never step outside their packet. Integers are little-endian; a text is a one-byte length and
// that many bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace session_wire {

// Packets between a member and the session's host, over the reliable channel except for unreliable
// messages. The first byte is the kind.
enum Kind : uint8_t {
    // member to host
    Join = 1,          // magic, version, session name
    Rejoin = 2,        // magic, version, member id: after the host moved to this machine
    CreatePlayer = 3,  // player id, name
    DeletePlayer = 4,  // player id
    // either way: an application message in its layout (from, to, type, text)
    Message = 5,
    // host to member
    Welcome = 16,        // member id, host member id, then the members and the players
    Members = 17,        // the members in the order in which they take over as host
    PlayerCreated = 18,  // player id, name
    PlayerDeleted = 19,  // player id
};

constexpr uint32_t magic = 0x534E5256;  // "VRNS"
constexpr uint8_t version = 1;

// Why a host ends a member's connection, carried with the disconnection.
enum Farewell : uint32_t { Leaving = 0, Refused = 1, Expelled = 2 };

constexpr size_t maxNameLength = 255;        // session and player names
constexpr size_t maxMessageText = 8192;      // the text of one application message
constexpr size_t maxMembers = 32;            // machines in one session, the host included
constexpr size_t maxPlayersPerMember = 32;
constexpr size_t maxPacket = 16 + maxMessageText + maxMembers * 8 + maxMembers * maxPlayersPerMember * (5 + maxNameLength);

class Writer {
public:
    Writer() = default;
    explicit Writer(Kind kind) { u8(kind); }
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void text(std::string_view text);  // cut to maxNameLength
    void raw(const void* data, size_t size);
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads values in order; past the end, or at a text longer than allowed, it fails and gives zeros from then
// on. A packet is good only when the reader has not failed and ends exactly at the packet's end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    std::string text();  // at most maxNameLength bytes
    std::string rest();  // every byte left
    bool failed() const { return failed_; }
    bool complete() const { return !failed_ && position_ == size_; }

private:
    bool take(size_t count);

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace session_wire
