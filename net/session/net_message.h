// An application message as it travels between machines: the sending player's id, the receiving player's
// id (0: every player), the low 8 bits of the program's type, then the text with no terminator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct NetMessage {
    int32_t from = 0;
    int32_t to = 0;
    uint8_t type = 0;
    std::string text;
};

constexpr size_t netMessageHeader = 9;

// Appends the message's bytes.
void appendNetMessage(std::vector<uint8_t>& bytes, const NetMessage& message);
// False when the bytes are too few for the header or carry more text than a message may.
bool readNetMessage(const uint8_t* bytes, size_t size, NetMessage& message);
