// The byte layouts of values in streams and banks: little-endian, bytes and shorts unsigned when read,
// only their low 8 or 16 bits kept when written.
#pragma once
#include <cstdint>
#include <cstring>

inline int32_t loadByte(const uint8_t* bytes) { return bytes[0]; }

inline int32_t loadShort(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

inline int32_t loadInt(const uint8_t* bytes) {
    return static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

inline float loadFloat(const uint8_t* bytes) {
    uint32_t bits = static_cast<uint32_t>(loadInt(bytes));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void storeByte(uint8_t* bytes, int32_t value) { bytes[0] = static_cast<uint8_t>(value); }

inline void storeShort(uint8_t* bytes, int32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline void storeInt(uint8_t* bytes, int32_t value) {
    storeShort(bytes, value);
    storeShort(bytes + 2, value >> 16);
}

inline void storeFloat(uint8_t* bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    storeInt(bytes, static_cast<int32_t>(bits));
}
