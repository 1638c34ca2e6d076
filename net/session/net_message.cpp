/*
 * Writes and reads a message as a 9-byte header of sender, receiver and type, followed by the raw
 * text.
 */
#include "net/session/net_message.h"

#include "io/byte_layout.h"
#include "net/session/session_wire.h"

void appendNetMessage(std::vector<uint8_t>& bytes, const NetMessage& message) {
    uint8_t header[netMessageHeader];
    // The sender goes at offset 0, the receiver at 4 and the type at 8, which makes 9 header
    // bytes.
    storeInt(header, message.from);
    storeInt(header + 4, message.to);
    storeByte(header + 8, message.type);
    bytes.insert(bytes.end(), header, header + netMessageHeader);
    bytes.insert(bytes.end(), message.text.begin(), message.text.end());
}

bool readNetMessage(const uint8_t* bytes, size_t size, NetMessage& message) {
    // The first test guarantees size is at least 9, so the subtraction cannot wrap around. A
    // 9-byte packet is a message with empty text.
    if (size < netMessageHeader || size - netMessageHeader > session_wire::maxMessageText) return false;
    message.from = loadInt(bytes);
    message.to = loadInt(bytes + 4);
    message.type = static_cast<uint8_t>(loadByte(bytes + 8));
    message.text.assign(reinterpret_cast<const char*>(bytes + netMessageHeader), size - netMessageHeader);
    return true;
}
