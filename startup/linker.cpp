/*
 * Links a module image into executable memory. The image holds a 32-bit code size, the code bytes
 * and a table of symbols defined at code offsets. After these come a table of relative relocations
 * and one of absolute relocations, each entry a NUL-terminated name and a 32-bit offset. Linker
 * reads all of this in order with one ImageReader and patches each field in place. A name resolves
 * first among the module's own symbols, then among those the runtime lists. On success the code
 * range is handed to FaultGuard; on any failure the block is unmapped and the result carries no
 * code.
 */
#include "startup/linker.h"

#include <sys/mman.h>

#include <cstring>
#include <unordered_map>

#include "startup/fault_guard.h"
#include "startup/runtime_interface.h"
#include "startup/signature.h"

namespace {

// Reads the image front to back; every read is checked against its end.
class ImageReader {
public:
    ImageReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // pos_ never exceeds size_, so size_ - pos_ is the count of bytes left and cannot wrap.
    bool readInt(int32_t& value) {
        if (size_ - pos_ < 4) return false;
        std::memcpy(&value, data_ + pos_, 4);
        pos_ += 4;
        return true;
    }

    bool readName(std::string& name) {
        // A name must end with a NUL inside the image; without one the read fails instead of
        // running past the end.
        const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
        if (!end) return false;
        size_t length = static_cast<const uint8_t*>(end) - (data_ + pos_);
        name.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length + 1;
        return true;
    }

    bool readBytes(uint8_t* out, size_t count) {
        if (size_ - pos_ < count) return false;
        std::memcpy(out, data_ + pos_, count);
        pos_ += count;
        return true;
    }

    size_t remaining() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

using SymbolTable = std::unordered_map<std::string, uint32_t>;

// Walks the runtime's symbol iteration once, keying each symbol by its linker name so it matches
// the names relocations use; a repeated name keeps its last value.
SymbolTable runtimeSymbols(RuntimeInterface& runtime) {
    SymbolTable table;
    while (const char* name = runtime.nextSymbol())
        table[linkerName(name)] = static_cast<uint32_t>(runtime.symbolValue(name));
    return table;
}

class Linker {
public:
    Linker(const uint8_t* image, size_t size, RuntimeInterface& runtime)
        : reader_(image, size), runtimeSymbols_(runtimeSymbols(runtime)) {}

    LinkResult link() {
        LinkResult result;
        int32_t codeSize;
        // The size is checked against the bytes left before mapping, so a damaged size fails
        // without reserving memory.
        if (!reader_.readInt(codeSize) || codeSize <= 0 || static_cast<size_t>(codeSize) > reader_.remaining())
            return result;
        void* block = mmap(nullptr, static_cast<size_t>(codeSize), PROT_READ | PROT_WRITE | PROT_EXEC,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) return result;
        result.code = static_cast<uint8_t*>(block);
        result.codeSize = static_cast<size_t>(codeSize);
        result.status = linkInto(result);
        // A failed link unmaps the block and leaves code null and size zero.
        if (result.status != LinkResult::Linked) releaseCode(result);
        else FaultGuard::setProgramCode(result.code, result.codeSize);
        return result;
    }

private:
    LinkResult::Status linkInto(LinkResult& result) {
        base_ = result.code;
        size_ = result.codeSize;
        // The whole symbol table is read before any relocation, because a relocation may name any
        // module symbol.
        if (!reader_.readBytes(base_, size_) || !readSymbols()) return LinkResult::Malformed;
        // Relative relocations come first in the image, then absolute ones, and the loop follows
        // that layout.
        for (bool relative : {true, false}) {
            LinkResult::Status status = readRelocations(relative, result.missingSymbol);
            if (status != LinkResult::Linked) return status;
        }
        // The last table ends at the end of the image: bytes left over mean a count was damaged, and the
        // entries it no longer covers would leave fields unpatched.
        return reader_.remaining() == 0 ? LinkResult::Linked : LinkResult::Malformed;
    }

    bool readSymbols() {
        int32_t count;
        if (!reader_.readInt(count)) return false;
        std::string name;
        for (int32_t i = 0; i < count; ++i) {
            int32_t offset;
            if (!reader_.readName(name) || !reader_.readInt(offset)) return false;
            if (offset < 0 || static_cast<size_t>(offset) >= size_) return false;
            // A repeated name keeps its last offset.
            moduleSymbols_[name] = address(base_ + offset);
        }
        return true;
    }

    LinkResult::Status readRelocations(bool relative, std::string& missing) {
        int32_t count;
        if (!reader_.readInt(count)) return LinkResult::Malformed;
        std::string name;
        for (int32_t i = 0; i < count; ++i) {
            int32_t offset;
            if (!reader_.readName(name) || !reader_.readInt(offset)) return LinkResult::Malformed;
            // The field's 4 bytes must lie inside the code; size_ < 4 is tested first so size_ - 4
            // cannot wrap.
            if (offset < 0 || size_ < 4 || static_cast<size_t>(offset) > size_ - 4) return LinkResult::Malformed;
            uint32_t target;
            if (!lookup(name, target)) {
                missing = name;
                return LinkResult::MissingSymbol;
            }
            uint8_t* field = base_ + offset;
            uint32_t value;
            std::memcpy(&value, field, 4);
            // The field holds an addend. For a relative relocation, a field at 0x800 holding -4
            // with target 0x1000 becomes 0x7FC, which added to the next instruction at 0x804
            // reaches 0x1000. For an absolute one the target is added as is.
            value += relative ? target - address(field) : target;
            std::memcpy(field, &value, 4);
        }
        return LinkResult::Linked;
    }

    // Module symbols hide runtime symbols of the same name.
    bool lookup(const std::string& name, uint32_t& target) const {
        for (const SymbolTable* table : {&moduleSymbols_, &runtimeSymbols_}) {
            auto found = table->find(name);
            if (found != table->end()) {
                target = found->second;
                return true;
            }
        }
        return false;
    }

    // Addresses are taken as 32-bit values, the width of the code's fields.
    static uint32_t address(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

    ImageReader reader_;
    SymbolTable runtimeSymbols_;
    SymbolTable moduleSymbols_;
    uint8_t* base_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

LinkResult linkModule(const uint8_t* image, size_t size, RuntimeInterface& runtime) {
    return Linker(image, size, runtime).link();
}

void releaseCode(LinkResult& result) {
    // The range is dropped from FaultGuard before the memory is unmapped; resetting code and size
    // makes a second call do nothing.
    if (result.code) {
        FaultGuard::forgetProgramCode(result.code);
        munmap(result.code, result.codeSize);
    }
    result.code = nullptr;
    result.codeSize = 0;
}
