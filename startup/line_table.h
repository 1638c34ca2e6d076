// The line table of a module image: which source file and line each stretch of its code was compiled
// from, and which function each stretch belongs to. The compiler writes it as a resource of its own beside
// the module, and the runtime reads it only to name the place of a runtime error or a processor fault.
//
//   int32 f, f x {file name NUL}
//   int32 n, n x {int32 start, int32 end, function name NUL}     code offsets, end excluded
//   int32 r, r x {int32 offset, int32 file index, int32 line}    by offset: the code from offset up to
//                                                                the next row's comes from that line
// All integers are 32-bit little-endian.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LineTable {
public:
    struct Function {
        uint32_t start, end;
        std::string name;
    };
    struct Row {
        uint32_t offset;
        uint32_t file;
        int32_t line;
    };
    struct Place {
        const std::string* file = nullptr;  // null when the offset has no line
        int line = 0;
        const std::string* function = nullptr;
    };

    // Rows are added in code order; a row at the offset of the one before replaces it.
    void mark(uint32_t offset, const std::string& file, int line);
    void function(uint32_t start, uint32_t end, const std::string& name);

    // The line and function of the code byte at offset.
    Place at(uint32_t offset) const;

    std::vector<uint8_t> serialize() const;
    // Nullopt when the bytes are not a well-formed table.
    static std::optional<LineTable> parse(const std::vector<uint8_t>& bytes);

private:
    std::vector<std::string> files_;
    std::vector<Function> functions_;
    std::vector<Row> rows_;
};
