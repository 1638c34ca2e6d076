/*
 * Encodes and decodes packet fields in little-endian order. Writer appends integers byte by byte,
 * and text with a one-byte length. Reader reads them back with a failure flag that stays set, so
 * callers can check it once after a run of reads instead of after each one.
 */
#include "net/session/session_wire.h"

namespace session_wire {

void Writer::u16(uint16_t value) {
    // Low byte first: 0x1234 is written as 0x34, 0x12.
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
}

void Writer::u32(uint32_t value) {
    u16(static_cast<uint16_t>(value));
    u16(static_cast<uint16_t>(value >> 16));
}

void Writer::text(std::string_view text) {
    // Longer text is cut to maxNameLength first, so the length byte and the bytes written describe
    // the same text.
    if (text.size() > maxNameLength) text = text.substr(0, maxNameLength);
    u8(static_cast<uint8_t>(text.size()));
    raw(text.data(), text.size());
}

void Writer::raw(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

bool Reader::take(size_t count) {
    // Comparing count with the bytes left, rather than position_ + count with size_, cannot
    // overflow. Once a read fails, every later read fails too.
    if (failed_ || count > size_ - position_) {
        failed_ = true;
        return false;
    }
    return true;
}

// A failed read yields 0 and leaves position_ where it was.
uint8_t Reader::u8() { return take(1) ? data_[position_++] : 0; }

uint16_t Reader::u16() {
    // The low byte goes into its own variable first because the operands of | are unsequenced;
    // reading both bytes in one expression could swap them.
    uint16_t low = u8();
    return static_cast<uint16_t>(low | u8() << 8);
}

uint32_t Reader::u32() {
    uint32_t low = u16();
    return low | static_cast<uint32_t>(u16()) << 16;
}

std::string Reader::text() {
    size_t length = u8();
    // A length that runs past the data fails the reader and gives an empty string.
    if (!take(length)) return {};
    std::string result(reinterpret_cast<const char*>(data_ + position_), length);
    position_ += length;
    return result;
}

std::string Reader::rest() {
    std::string result(reinterpret_cast<const char*>(data_ + position_), size_ - position_);
    position_ = size_;
    return result;
}

}  // namespace session_wire
