// Linking a module image: the compiled program's code and data, its symbols and the places where addresses
// of its own symbols and of runtime symbols are filled in.
//
//   int32 C, C bytes of code; int32 n, n x {name NUL, int32 offset};
//   int32 r, r x {name NUL, int32 field offset}  relative: field += S - (B + offset)
//   int32 a, a x {name NUL, int32 field offset}  absolute: field += S
// and nothing after the last table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class RuntimeInterface;

struct LinkResult {
    enum Status { Linked, Malformed, MissingSymbol } status = Malformed;
    uint8_t* code = nullptr;  // the linked block; its first byte is the program's entry point
    size_t codeSize = 0;
    std::string missingSymbol;
};

// Links image against the runtime's registered symbols. The code block is readable, writable and
// executable and lives until releaseCode (the stand-alone executable never releases it). On failure
// nothing stays allocated.
LinkResult linkModule(const uint8_t* image, size_t size, RuntimeInterface& runtime);

void releaseCode(LinkResult& result);

// The texts of the two fatal link failures.
constexpr const char* malformedModuleText = "Unable to run Vorn Basic module";
constexpr const char* missingSymbolText = "Can't find symbol: ";
