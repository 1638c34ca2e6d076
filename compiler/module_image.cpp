/*
 * Writes a ModuleImage to bytes and reads it back, and builds the data section that follows the
 * code. serialize writes, in order, the block size and bytes, the symbols, then the relative and
 * the absolute field tables, each entry a NUL-ended name and a low-byte-first int32 offset. parse
 * reads the same order through Reader, whose reads return false instead of running past the end.
 * DataSection keeps its offsets relative to its own start until appendTo places it after the code
 * and shifts them.
 */
#include "compiler/module_image.h"

#include <cstring>

namespace vorn {

namespace {

void putInt(std::vector<uint8_t>& out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    // Low byte first whatever the host: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putName(std::vector<uint8_t>& out, const std::string& name) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}

struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;

    bool readInt(int32_t& value) {
        // Subtracting from the size instead of adding to pos cannot wrap, since pos never passes
        // the end here.
        if (bytes.size() - pos < 4) return false;
        std::memcpy(&value, &bytes[pos], 4);
        pos += 4;
        return true;
    }
    bool readName(std::string& name) {
        size_t end = pos;
        while (end < bytes.size() && bytes[end] != 0) ++end;
        // A name with no NUL before the end is truncated input.
        if (end >= bytes.size()) return false;
        name.assign(reinterpret_cast<const char*>(&bytes[pos]), end - pos);
        pos = end + 1;
        return true;
    }
    bool readEntries(std::vector<std::pair<std::string, uint32_t>>& out) {
        int32_t count;
        if (!readInt(count)) return false;
        // A negative count reads no entries and still succeeds.
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            int32_t offset;
            if (!readName(name) || !readInt(offset)) return false;
            out.push_back({name, static_cast<uint32_t>(offset)});
        }
        return true;
    }
};

}  // namespace

std::vector<uint8_t> ModuleImage::serialize() const {
    std::vector<uint8_t> out;
    putInt(out, static_cast<int32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    putInt(out, static_cast<int32_t>(symbols.size()));
    for (const auto& [name, offset] : symbols) {
        putName(out, name);
        putInt(out, static_cast<int32_t>(offset));
    }
    for (const std::vector<Relocation>* table : {&relative, &absolute}) {
        putInt(out, static_cast<int32_t>(table->size()));
        for (const Relocation& r : *table) {
            putName(out, r.symbol);
            putInt(out, static_cast<int32_t>(r.offset));
        }
    }
    return out;
}

bool ModuleImage::parse(const std::vector<uint8_t>& bytes, ModuleImage& out) {
    Reader reader{bytes};
    int32_t size;
    // The declared size is checked against the bytes left before any are copied.
    if (!reader.readInt(size) || size < 0 || static_cast<size_t>(size) > bytes.size() - reader.pos) return false;
    out.block.assign(bytes.begin() + static_cast<long>(reader.pos), bytes.begin() + static_cast<long>(reader.pos) + size);
    reader.pos += static_cast<size_t>(size);
    std::vector<std::pair<std::string, uint32_t>> rel, abs;
    if (!reader.readEntries(out.symbols) || !reader.readEntries(rel) || !reader.readEntries(abs)) return false;
    for (auto& [name, offset] : rel) out.relative.push_back({name, offset});
    for (auto& [name, offset] : abs) out.absolute.push_back({name, offset});
    // Trailing bytes fail the parse; on any failure out may already hold part of the image.
    return reader.pos == bytes.size();
}

// A linear search in which the first of duplicate names wins.
int64_t ModuleImage::symbol(const std::string& name) const {
    for (const auto& [symbolName, offset] : symbols)
        if (symbolName == name) return offset;
    return -1;
}

void DataSection::word(int32_t value) { putInt(bytes_, value); }

void DataSection::address(const std::string& symbol) {
    // The field's offset is taken before its zero placeholder is written, so it points at those
    // four bytes.
    absolute_.push_back({symbol, size()});
    word(0);
}

void DataSection::text(const std::string& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    bytes_.push_back(0);
}

void DataSection::appendTo(ModuleImage& image) const {
    while (image.block.size() % 16) image.block.push_back(0xCC);
    uint32_t base = static_cast<uint32_t>(image.block.size());
    image.block.insert(image.block.end(), bytes_.begin(), bytes_.end());
    // A symbol at data offset 8 with base 48 lands at 56 in the image.
    for (const auto& [name, offset] : symbols_) image.symbols.push_back({name, base + offset});
    for (const Relocation& r : absolute_) image.absolute.push_back({r.symbol, base + r.offset});
}

}  // namespace vorn
