#include "startup/resources.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const char magic[8] = {'V', 'O', 'R', 'N', 'R', 'S', 'R', 'C'};
constexpr size_t trailerSize = 16;
constexpr size_t directoryEntrySize = 16;

uint32_t readU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The size of the resource table at the end of file, or 0 when there is none.
size_t tableSize(const std::vector<uint8_t>& file) {
    if (file.size() < trailerSize) return 0;
    const uint8_t* trailer = file.data() + file.size() - trailerSize;
    if (std::memcmp(trailer + 8, magic, sizeof magic) != 0) return 0;
    uint64_t count = readU32(trailer), size = readU32(trailer + 4);
    if (size > file.size() || size < trailerSize + count * directoryEntrySize) return 0;
    return static_cast<size_t>(size);
}

}  // namespace

std::optional<std::vector<uint8_t>> findResource(const std::string& path, uint32_t type, uint32_t id) {
    auto file = readFile(path);
    if (!file) return std::nullopt;
    size_t size = tableSize(*file);
    if (size == 0) return std::nullopt;
    const uint8_t* table = file->data() + file->size() - size;
    uint32_t count = readU32(file->data() + file->size() - trailerSize);
    const uint8_t* directory = file->data() + file->size() - trailerSize - count * directoryEntrySize;
    size_t dataSize = size - trailerSize - count * directoryEntrySize;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = directory + i * directoryEntrySize;
        if (readU32(entry) != type || readU32(entry + 4) != id) continue;
        uint64_t offset = readU32(entry + 8), length = readU32(entry + 12);
        if (offset + length > dataSize) return std::nullopt;
        return std::vector<uint8_t>(table + offset, table + offset + length);
    }
    return std::nullopt;
}

std::string writeWithResources(const std::string& executable, const std::vector<Resource>& resources,
                               const std::string& output) {
    auto file = readFile(executable);
    if (!file) return "cannot read " + executable;
    file->resize(file->size() - tableSize(*file));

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
    appendU32(table, static_cast<uint32_t>(table.size() + 4 + sizeof magic));
    table.insert(table.end(), magic, magic + sizeof magic);
    file->insert(file->end(), table.begin(), table.end());

    std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + output;
        out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
        if (!out.flush()) return "cannot write " + output;
    }
    chmod(temporary.c_str(), 0755);
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "cannot write " + output;
    }
    return {};
}
