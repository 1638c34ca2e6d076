/*
 * Builds, stores and reads back the table that maps code offsets to source lines and functions.
 * The compiler side fills it with mark and function and writes it with serialize. The runtime side
 * rebuilds it with parse and queries it with at. Rows must stay sorted by offset, since at finds a
 * row by binary search. parse rejects bytes that break that order or leave any count, index or
 * name incomplete.
 */
#include "startup/line_table.h"

#include <algorithm>
#include <cstring>

namespace {

void putInt(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putName(std::vector<uint8_t>& out, const std::string& name) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool word(uint32_t& value) {
        // pos_ never passes the size, so this subtraction cannot wrap.
        if (bytes_.size() - pos_ < 4) return false;
        std::memcpy(&value, &bytes_[pos_], 4);
        pos_ += 4;
        return true;
    }
    bool name(std::string& text) {
        auto end = std::find(bytes_.begin() + static_cast<long>(pos_), bytes_.end(), 0);
        // A name must end with a NUL inside the bytes; without one the read fails.
        if (end == bytes_.end()) return false;
        text.assign(bytes_.begin() + static_cast<long>(pos_), end);
        pos_ = static_cast<size_t>(end - bytes_.begin()) + 1;
        return true;
    }
    // A count of items that each take at least size bytes, which the rest of the bytes must be able to hold.
    bool count(uint32_t& n, size_t size) { return word(n) && n <= (bytes_.size() - pos_) / size; }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

}  // namespace

void LineTable::mark(uint32_t offset, const std::string& file, int line) {
    auto known = std::find(files_.begin(), files_.end(), file);
    // The index is taken before the push, so a new file gets the old size, which is the position
    // it is pushed to.
    uint32_t index = static_cast<uint32_t>(known - files_.begin());
    if (known == files_.end()) files_.push_back(file);
    // A second mark at the same offset replaces the earlier row, keeping offsets strictly rising.
    if (!rows_.empty() && rows_.back().offset == offset) rows_.pop_back();
    rows_.push_back({offset, index, line});
}

void LineTable::function(uint32_t start, uint32_t end, const std::string& name) { functions_.push_back({start, end, name}); }

LineTable::Place LineTable::at(uint32_t offset) const {
    Place place;
    // Finds the first row past offset; the row before it covers the offset. With rows at 0, 10 and
    // 25, offset 12 stops at 25 and takes the row at 10; an offset below the first row gets no
    // file.
    auto after = std::upper_bound(rows_.begin(), rows_.end(), offset, [](uint32_t o, const Row& r) { return o < r.offset; });
    if (after != rows_.begin()) {
        const Row& row = *(after - 1);
        // The returned pointers point into this table and stay valid only while it is neither
        // changed nor destroyed.
        place.file = &files_[row.file];
        place.line = row.line;
    }
    // Every function is scanned; when ranges overlap, the last listed one that holds the offset
    // wins.
    for (const Function& f : functions_)
        if (offset >= f.start && offset < f.end) place.function = &f.name;
    return place;
}

std::vector<uint8_t> LineTable::serialize() const {
    std::vector<uint8_t> out;
    putInt(out, static_cast<uint32_t>(files_.size()));
    for (const std::string& file : files_) putName(out, file);
    putInt(out, static_cast<uint32_t>(functions_.size()));
    for (const Function& f : functions_) {
        putInt(out, f.start);
        putInt(out, f.end);
        putName(out, f.name);
    }
    putInt(out, static_cast<uint32_t>(rows_.size()));
    for (const Row& row : rows_) {
        putInt(out, row.offset);
        putInt(out, row.file);
        putInt(out, static_cast<uint32_t>(row.line));
    }
    return out;
}

std::optional<LineTable> LineTable::parse(const std::vector<uint8_t>& bytes) {
    LineTable table;
    Reader reader(bytes);
    uint32_t files, functions, rows;
    // Each count is checked against the bytes left before resizing. A file name takes at least its
    // NUL, a function 9 bytes and a row 12, so with 20 bytes left a row count of 3 fails, since 20
    // / 12 is 1.
    if (!reader.count(files, 1)) return std::nullopt;
    table.files_.resize(files);
    for (std::string& file : table.files_)
        if (!reader.name(file)) return std::nullopt;
    if (!reader.count(functions, 9)) return std::nullopt;
    table.functions_.resize(functions);
    for (Function& f : table.functions_)
        if (!reader.word(f.start) || !reader.word(f.end) || !reader.name(f.name)) return std::nullopt;
    if (!reader.count(rows, 12)) return std::nullopt;
    table.rows_.resize(rows);
    for (Row& row : table.rows_) {
        uint32_t line;
        // Rejecting an out-of-range file index lets at use row.file to index files_ directly.
        if (!reader.word(row.offset) || !reader.word(row.file) || !reader.word(line) || row.file >= files) return std::nullopt;
        row.line = static_cast<int32_t>(line);
    }
    bool ordered = std::is_sorted(table.rows_.begin(), table.rows_.end(), [](const Row& a, const Row& b) { return a.offset < b.offset; });
    // Unsorted rows would mislead the binary search in at; leftover bytes mean the counts do not
    // describe the data.
    if (!ordered || !reader.atEnd()) return std::nullopt;
    return table;
}
