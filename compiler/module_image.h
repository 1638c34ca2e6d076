// The module image: one block of code and data, the symbols it defines, and the fields the linker fills.
//
//   int32 C, C bytes; int32 n, n x {name NUL, int32 offset};
//   int32 r, r x {name NUL, int32 field offset}  relative fields hold -4
//   int32 a, a x {name NUL, int32 field offset}  absolute fields hold 0
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/x86.h"

namespace vorn {

struct ModuleImage {
    std::vector<uint8_t> block;
    std::vector<std::pair<std::string, uint32_t>> symbols;
    std::vector<Relocation> relative;
    std::vector<Relocation> absolute;

    std::vector<uint8_t> serialize() const;
    // Reads an image back; false when the bytes are not a well-formed image.
    static bool parse(const std::vector<uint8_t>& bytes, ModuleImage& out);
    // The offset of a symbol, or -1.
    int64_t symbol(const std::string& name) const;
};

// Module data laid out after the code: words, texts and symbols, with absolute fields for addresses.
class DataSection {
public:
    uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
    void define(const std::string& symbol) { symbols_.push_back({symbol, size()}); }
    void word(int32_t value);
    void address(const std::string& symbol);  // a 4-byte field the linker fills with the symbol's address
    void text(const std::string& bytes);      // with its NUL

    // Appends the data to a code block (padded to 16 bytes) and moves symbols and fields into the image.
    void appendTo(ModuleImage& image) const;

private:
    std::vector<uint8_t> bytes_;
    std::vector<std::pair<std::string, uint32_t>> symbols_;
    std::vector<Relocation> absolute_;
};

}  // namespace vorn
