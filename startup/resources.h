// Resources carried by an executable: a table in an ELF section of its own, ".vorn.resources", mapping
// (type, id) to bytes. The section belongs to no segment, so the loader ignores it and the program runs
// unchanged; strip keeps sections it does not know, so the table survives it.
//
//   [resource bytes ...][directory: count x {type, id, offset, size}][count][table size]["VORNRSRC"]
//
// All integers are 32-bit little-endian; offsets count from the start of the table, whose size is the
// section's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr uint32_t resourceTypeData = 10;  // raw data (RT_RCDATA)
constexpr uint32_t moduleResourceId = 1111;
constexpr uint32_t lineTableResourceId = 1112;  // code addresses to source lines, for error reports

constexpr const char* resourceSectionName = ".vorn.resources";

struct Resource {
    uint32_t type;
    uint32_t id;
    std::vector<uint8_t> bytes;
};

// The bytes of a resource of the file at path; nullopt when the file has none or its table is malformed.
std::optional<std::vector<uint8_t>> findResource(const std::string& path, uint32_t type, uint32_t id);

// Writes a copy of executable carrying resources instead of any it carried, executable by everyone.
// Returns an error text, empty on success.
std::string writeWithResources(const std::string& executable, const std::vector<Resource>& resources,
                               const std::string& output);
