#include "core/tracked_alloc.h"

#include <cstdlib>

#include "startup/runtime_error.h"

namespace {

// Each block starts with its links in one circular list, so recording and forgetting a block are
// constant-time; the header keeps the caller's part 16-byte aligned.
struct alignas(16) BlockHeader {
    BlockHeader* next;
    BlockHeader* prev;
};

BlockHeader blocks{&blocks, &blocks};
size_t blockCount = 0;

}  // namespace

void* trackedAlloc(size_t size) {
    if (size > static_cast<size_t>(-1) - sizeof(BlockHeader)) raiseRuntimeError("Out of memory");
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header) raiseRuntimeError("Out of memory");
    header->next = &blocks;
    header->prev = blocks.prev;
    blocks.prev->next = header;
    blocks.prev = header;
    ++blockCount;
    return header + 1;
}

void trackedFree(void* block) {
    if (!block) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    header->prev->next = header->next;
    header->next->prev = header->prev;
    --blockCount;
    std::free(header);
}

void trackedFreeAll() {
    BlockHeader* header = blocks.next;
    while (header != &blocks) {
        BlockHeader* next = header->next;
        std::free(header);
        header = next;
    }
    blocks.next = blocks.prev = &blocks;
    blockCount = 0;
}

size_t trackedBlockCount() { return blockCount; }
