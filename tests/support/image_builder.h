// Builds module images byte by byte for tests: a little x86 code, symbols and relocations.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds the image through chained calls: code bytes go into code_, and names with offsets go into
// three tables, which build() serialises in one pass.
class ImageBuilder {
public:
    struct Entry {
        std::string name;
        // A byte offset into the code, which is what here() returns at the time of the call.
        int32_t offset;
    };

    ImageBuilder& code(std::initializer_list<uint8_t> bytes) {
        code_.insert(code_.end(), bytes);
        return *this;
    }
    int32_t here() const { return static_cast<int32_t>(code_.size()); }

    // call rel32 to a named symbol, through a relative relocation holding -4.
    ImageBuilder& call(const std::string& name) {
        code({0xE8});
        // The relocation points at the 4-byte operand, just after the opcode. In an empty builder,
        // E8 lands at 0 and the relocation offset is 1.
        relative_.push_back({name, here()});
        // These are the little-endian bytes of -4, so the relative target is measured from the end
        // of the operand.
        return code({0xFC, 0xFF, 0xFF, 0xFF});
    }
    ImageBuilder& ret() { return code({0xC3}); }

    ImageBuilder& symbol(const std::string& name, int32_t offset) {
        symbols_.push_back({name, offset});
        return *this;
    }
    ImageBuilder& relative(const std::string& name, int32_t offset) {
        relative_.push_back({name, offset});
        return *this;
    }
    ImageBuilder& absolute(const std::string& name, int32_t offset) {
        absolute_.push_back({name, offset});
        return *this;
    }

    // The layout is the code length and the code, then for symbols, relative and absolute in turn:
    // a count, followed by each name NUL-terminated and its offset.
    std::vector<uint8_t> build() const {
        std::vector<uint8_t> image;
        appendInt(image, here());
        image.insert(image.end(), code_.begin(), code_.end());
        for (const auto* table : {&symbols_, &relative_, &absolute_}) {
            appendInt(image, static_cast<int32_t>(table->size()));
            for (const Entry& entry : *table) {
                image.insert(image.end(), entry.name.begin(), entry.name.end());
                image.push_back(0);
                appendInt(image, entry.offset);
            }
        }
        return image;
    }

private:
    static void appendInt(std::vector<uint8_t>& out, int32_t value) {
        // Writes low byte first, so -4 becomes FC FF FF FF.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }

    std::vector<uint8_t> code_;
    std::vector<Entry> symbols_, relative_, absolute_;
};
