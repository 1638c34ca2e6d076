// The inputs of the session fuzz targets: a run of packets, each a flags byte (bit 0: unreliable), a 16-bit
// little-endian length and that many bytes (fewer when the input ends first).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SessionPacket {
    std::vector<uint8_t> bytes;
    bool reliable;
};

inline std::vector<SessionPacket> sessionPacketsOf(const uint8_t* data, size_t size) {
    std::vector<SessionPacket> packets;
    size_t at = 0;
    while (size - at >= 3) {
        bool reliable = !(data[at] & 1);
        size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        packets.push_back({std::vector<uint8_t>(data + at + 3, data + at + 3 + length), reliable});
        at += 3 + length;
    }
    return packets;
}
