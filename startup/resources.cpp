/*
 * Reads and writes a table of resources kept in a section of a 32-bit little-endian ELF
 * executable. findResource finds the section through the file's section headers and section-name
 * table (Sections reading through FileRanges), reads the section's bytes and lets lookUp search
 * the directory at the table's end. writeWithResources builds a new table with buildTable and
 * appends three things to the file's bytes: the table, a copy of the section names and a rewritten
 * section header table. It then patches the ELF header to point at the new headers and hands the
 * whole image to writeExecutable, which replaces the output through a temporary file.
 */
#include "startup/resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The last eight bytes of every table; lookUp rejects a table whose trailer does not end with
// them.
const char magic[8] = {'V', 'O', 'R', 'N', 'R', 'S', 'R', 'C'};
// The trailer holds the count, the table size and the magic: 4 + 4 + 8 bytes.
constexpr size_t trailerSize = 16;
// A directory entry holds type, id, offset and size, each a 32-bit field.
constexpr size_t directoryEntrySize = 16;

// The parts of a 32-bit little-endian ELF file that locate its sections.
constexpr size_t elfHeaderSize = 52;
constexpr size_t sectionHeaderSize = 40;
// Byte offsets inside the ELF header of the section table's file offset (e_shoff), the size of one
// section header (e_shentsize), the number of headers (e_shnum) and the index of the section-name
// section (e_shstrndx).
constexpr size_t fieldSectionTable = 32, fieldSectionEntrySize = 46, fieldSectionCount = 48, fieldNamesIndex = 50;
constexpr uint32_t sectionTypeData = 1;    // SHT_PROGBITS
constexpr uint32_t sectionTypeNoBits = 8;  // SHT_NOBITS: takes no room in the file

struct SectionHeader {
    uint32_t name, type, flags, address, offset, size, link, info, align, entrySize;
};

// The top byte is widened to uint32_t before the shift, so a byte of 0x80 or more is not shifted
// into the sign of an int.
uint32_t readU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void putU32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
void putU16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

SectionHeader decodeSection(const uint8_t* p) {
    SectionHeader h;
    // The ten 32-bit fields in the order of an ELF32 section header; encodeSection writes them
    // back in the same order.
    uint32_t* fields[] = {&h.name, &h.type, &h.flags, &h.address, &h.offset, &h.size, &h.link, &h.info, &h.align, &h.entrySize};
    for (size_t i = 0; i < 10; ++i) *fields[i] = readU32(p + 4 * i);
    return h;
}

void encodeSection(const SectionHeader& h, std::vector<uint8_t>& out) {
    for (uint32_t field : {h.name, h.type, h.flags, h.address, h.offset, h.size, h.link, h.info, h.align, h.entrySize})
        appendU32(out, field);
}

// Reads the bytes [offset, offset + size) of a file; false when the file is shorter.
class FileRanges {
public:
    // Opening at the end lets tellg give the file's size; a file that cannot be opened keeps size_
    // at 0, and every read on it fails.
    explicit FileRanges(const std::string& path) : file_(path, std::ios::binary | std::ios::ate) {
        if (file_) size_ = static_cast<uint64_t>(file_.tellg());
    }
    bool read(uint64_t offset, uint64_t size, std::vector<uint8_t>& out) {
        // The second test subtracts so that offset + size cannot overflow: with a 100-byte file,
        // offset 90 and size 20 fail because 20 > 100 - 90.
        if (!file_ || offset > size_ || size > size_ - offset) return false;
        out.resize(static_cast<size_t>(size));
        file_.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(file_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)));
    }

private:
    std::ifstream file_;
    uint64_t size_ = 0;
};

// The section table of an ELF file: the headers and the section names. Empty headers when the bytes are
// not a 32-bit little-endian ELF file with a readable section table.
struct Sections {
    std::vector<SectionHeader> headers;
    std::vector<uint8_t> names;
    uint16_t namesIndex = 0;

    static Sections read(FileRanges& file) {
        Sections s;
        std::vector<uint8_t> header, table;
        // The first six bytes must be the ELF magic followed by class 1 (32-bit) and data encoding
        // 1 (little-endian).
        if (!file.read(0, elfHeaderSize, header) || std::memcmp(header.data(), "\x7f" "ELF\x01\x01", 6) != 0) return s;
        uint32_t tableOffset = readU32(&header[fieldSectionTable]);
        uint16_t count = readU16(&header[fieldSectionCount]);
        s.namesIndex = readU16(&header[fieldNamesIndex]);
        // Any other header size would make the fixed 40-byte decoding wrong, and the name
        // section's index must be one of the headers.
        if (readU16(&header[fieldSectionEntrySize]) != sectionHeaderSize || s.namesIndex >= count) return s;
        if (!file.read(tableOffset, uint64_t{count} * sectionHeaderSize, table)) return s;
        std::vector<SectionHeader> headers;
        for (size_t i = 0; i < count; ++i) headers.push_back(decodeSection(&table[i * sectionHeaderSize]));
        // headers is stored only after the names are read, so any failure above leaves headers
        // empty, which is the sign of failure callers test.
        if (!file.read(headers[s.namesIndex].offset, headers[s.namesIndex].size, s.names)) return s;
        s.headers = std::move(headers);
        return s;
    }

    // The name is compared with its NUL, so ".vorn.resources" does not match a longer name that
    // starts with it. h.name is checked against the names' size before it is used as an index.
    // Returns the first match, or nullptr, which is also the result when headers is empty.
    const SectionHeader* find(const char* name) const {
        size_t length = std::strlen(name) + 1;  // with its NUL
        for (const SectionHeader& h : headers)
            if (h.name <= names.size() && names.size() - h.name >= length && std::memcmp(&names[h.name], name, length) == 0)
                return &h;
        return nullptr;
    }
};

// The bytes of the resource with type and id inside a table; nullopt when it is not there or the table is
// malformed.
std::optional<std::vector<uint8_t>> lookUp(const std::vector<uint8_t>& table, uint32_t type, uint32_t id) {
    if (table.size() < trailerSize) return std::nullopt;
    const uint8_t* trailer = table.data() + table.size() - trailerSize;
    // Read as 64-bit so that count * directoryEntrySize and the sums below cannot overflow.
    uint64_t count = readU32(trailer), size = readU32(trailer + 4);
    // The stored size must equal the section's size, and the table must hold the trailer and the
    // whole directory.
    if (std::memcmp(trailer + 8, magic, sizeof magic) != 0 || size != table.size() ||
        size < trailerSize + count * directoryEntrySize)
        return std::nullopt;
    // The directory sits right before the trailer and the resource bytes fill the rest: a 42-byte
    // table with count 1 has its directory at byte 10 and 10 bytes of data.
    const uint8_t* directory = trailer - count * directoryEntrySize;
    uint64_t dataSize = size - trailerSize - count * directoryEntrySize;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* entry = directory + i * directoryEntrySize;
        if (readU32(entry) != type || readU32(entry + 4) != id) continue;
        uint64_t offset = readU32(entry + 8), length = readU32(entry + 12);
        // The first entry with the type and id decides the result; if its bytes would run into the
        // directory, the lookup fails rather than going on to later entries.
        if (offset + length > dataSize) return std::nullopt;
        return std::vector<uint8_t>(table.data() + offset, table.data() + offset + length);
    }
    return std::nullopt;
}

std::vector<uint8_t> buildTable(const std::vector<Resource>& resources) {
    std::vector<uint8_t> table, directory;
    for (const Resource& resource : resources) {
        appendU32(directory, resource.type);
        appendU32(directory, resource.id);
        appendU32(directory, static_cast<uint32_t>(table.size()));
        appendU32(directory, static_cast<uint32_t>(resource.bytes.size()));
        table.insert(table.end(), resource.bytes.begin(), resource.bytes.end());
    }
    table.insert(table.end(), directory.begin(), directory.end());
    appendU32(table, static_cast<uint32_t>(resources.size()));
    // At this point table holds the data, the directory and the count; adding the size field
    // itself and the magic gives the final size. For one 10-byte resource: 10 + 16 + 4 = 30, plus
    // 4 + 8 = 42.
    appendU32(table, static_cast<uint32_t>(table.size() + 4 + sizeof magic));
    table.insert(table.end(), magic, magic + sizeof magic);
    return table;
}

void alignTo4(std::vector<uint8_t>& bytes) {
    while (bytes.size() % 4) bytes.push_back(0);
}

std::string writeExecutable(const std::vector<uint8_t>& bytes, const std::string& output) {
    // The copy is written under a temporary name and renamed over output only once it is complete,
    // so a failed write leaves no partial output in its place. The inner scope closes the stream
    // before chmod and rename.
    std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + output;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return "cannot write " + output;
    }
    // 0755: everyone may read and run the file, and only the owner may write it.
    chmod(temporary.c_str(), 0755);
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "cannot write " + output;
    }
    return {};
}

}  // namespace

std::optional<std::vector<uint8_t>> findResource(const std::string& path, uint32_t type, uint32_t id) {
    FileRanges file(path);
    Sections sections = Sections::read(file);
    // A file that is not a readable 32-bit ELF has no headers, so find returns nullptr and the
    // result is nullopt, as for a missing section.
    const SectionHeader* section = sections.find(resourceSectionName);
    std::vector<uint8_t> table;
    if (!section || !file.read(section->offset, section->size, table)) return std::nullopt;
    return lookUp(table, type, id);
}

// The table, then the section names and the section headers go after everything else the file holds (the
// old names and headers stay behind unused). A table carried already is replaced: its header is reused, and
// when it lies after every other section, as written here, the file is cut there first.
std::string writeWithResources(const std::string& executable, const std::vector<Resource>& resources,
                               const std::string& output) {
    FileRanges ranges(executable);
    Sections sections = Sections::read(ranges);
    if (sections.headers.empty()) return executable + " is not a 32-bit ELF executable";
    std::ifstream in(executable, std::ios::binary);
    // The whole file is read a second time as bytes to copy; sections already holds the table
    // decoded from it.
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};

    const SectionHeader* carried = sections.find(resourceSectionName);
    SectionHeader* resourcesHeader;
    std::vector<uint8_t> names = sections.names;
    if (carried) {
        // carried points into sections.headers as const; its index gives a pointer to the same
        // header that can be changed.
        resourcesHeader = &sections.headers[static_cast<size_t>(carried - sections.headers.data())];
        uint64_t otherEnd = 0;
        for (const SectionHeader& h : sections.headers)
            if (&h != resourcesHeader && h.type != sectionTypeNoBits) otherEnd = std::max<uint64_t>(otherEnd, uint64_t{h.offset} + h.size);
        // When nothing else lies past the old table, the file is cut at the table's start,
        // dropping it and whatever was written after it; otherwise the old table stays behind
        // unused.
        if (otherEnd <= resourcesHeader->offset) file.resize(resourcesHeader->offset);
    } else {
        // The new header's name is the offset at which its name is appended to names just below;
        // offset and size are filled in once the table is placed. Appending at the end keeps
        // namesIndex valid.
        sections.headers.push_back({static_cast<uint32_t>(names.size()), sectionTypeData, 0, 0, 0, 0, 0, 0, 1, 0});
        resourcesHeader = &sections.headers.back();
        names.insert(names.end(), resourceSectionName, resourceSectionName + std::strlen(resourceSectionName) + 1);
    }

    alignTo4(file);
    std::vector<uint8_t> table = buildTable(resources);
    resourcesHeader->offset = static_cast<uint32_t>(file.size());
    resourcesHeader->size = static_cast<uint32_t>(table.size());
    file.insert(file.end(), table.begin(), table.end());

    // The name section is pointed at the copy of names, which may hold the new name; its old bytes
    // stay in the file.
    SectionHeader& namesHeader = sections.headers[sections.namesIndex];
    namesHeader.offset = static_cast<uint32_t>(file.size());
    namesHeader.size = static_cast<uint32_t>(names.size());
    file.insert(file.end(), names.begin(), names.end());

    alignTo4(file);
    uint32_t headersOffset = static_cast<uint32_t>(file.size());
    for (const SectionHeader& h : sections.headers) encodeSection(h, file);
    // The ELF header is patched last to point at the rewritten headers and their count, which
    // includes any added section.
    putU32(&file[fieldSectionTable], headersOffset);
    putU16(&file[fieldSectionCount], static_cast<uint16_t>(sections.headers.size()));
    return writeExecutable(file, output);
}
