// Memory of the language core that module destruction frees in one sweep: string nodes, object slots,
// arrays and vectors. Every block is recorded from trackedAlloc until trackedFree or trackedFreeAll.
#pragma once
#include <cstddef>

// A block of size bytes, recorded. Raises "Out of memory" when the general allocator fails.
void* trackedAlloc(size_t size);

// Removes the block's record and returns it to the general allocator; null is ignored.
void trackedFree(void* block);

// Frees every block still recorded (module destruction).
void trackedFreeAll();

// The number of blocks currently recorded.
size_t trackedBlockCount();
