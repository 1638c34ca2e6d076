// Resources carried by an executable: a table appended to the end of the ELF file, mapping (type, id) to
// bytes. The loader ignores whatever follows the last segment, so the program runs unchanged.
//
//   [resource bytes ...][directory: count x {type, id, offset, size}][count][table size]["VORNRSRC"]
//
// All integers are 32-bit little-endian; offsets count from the start of the table, and the table size
// runs from there to the end of the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr uint32_t resourceTypeData = 10;  // raw data (RT_RCDATA)
constexpr uint32_t moduleResourceId = 1111;

struct Resource {
    uint32_t type;
    uint32_t id;
    std::vector<uint8_t> bytes;
};

// The bytes of a resource of the file at path; nullopt when the file has none or its table is malformed.
std::optional<std::vector<uint8_t>> findResource(const std::string& path, uint32_t type, uint32_t id);

// Writes a copy of executable (without any resources it carried) with resources appended, executable by
// everyone. Returns an error text, empty on success.
std::string writeWithResources(const std::string& executable, const std::vector<Resource>& resources,
                               const std::string& output);
