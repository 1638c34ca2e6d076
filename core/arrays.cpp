/*
 * Allocates the element blocks of dimensioned arrays and fixed vectors, zero-filled from the
 * tracked allocator, and raises runtime errors for bad sizes and bad indexes. Freeing first
 * releases the string or object slots through releaseSlots and only then returns the block.
 */
#include "core/arrays.h"

#include <cstring>

#include "core/objects.h"
#include "core/rt_string.h"
#include "core/tracked_alloc.h"
#include "startup/runtime_error.h"

namespace {

// Zero-filled slots from the tracked allocator; refuses a block that could not be addressed.
uint32_t* allocateSlots(uint64_t count) {
    // 0x3FFFFFFF slots times 4 bytes still fits in 32 bits.
    if (count > 0x3FFFFFFF) raiseRuntimeError("Array is too large");
    size_t bytes = static_cast<size_t>(count) * 4;
    void* block = trackedAlloc(bytes);
    std::memset(block, 0, bytes);
    return static_cast<uint32_t*>(block);
}

}  // namespace

void releaseSlots(uint32_t* slots, int32_t count, int32_t elementTag) {
    if (elementTag == StringTag) {
        for (int32_t i = 0; i < count; ++i) releaseString(reinterpret_cast<RtString*>(slots[i]));
    } else if (elementTag == ObjectTag) {
        for (int32_t i = 0; i < count; ++i) _vnObjRelease(reinterpret_cast<RtObject*>(slots[i]));
    }
}

void _vnDimArray(RtArray* array) {
    // Every bound is checked before the descriptor changes, so a refused Dim leaves it undimensioned.
    uint64_t total = 1;
    for (int32_t k = 0; k < array->dimensions; ++k) {
        if (array->sizes[k] < -1) raiseRuntimeError("Array dimension is negative");
        // sizes[k] is a highest index, so a dimension has sizes[k] + 1 elements and -1 gives an
        // empty one. Highest indexes 2 and 3 give a total of 3, then 12.
        total *= static_cast<uint64_t>(array->sizes[k]) + 1;
        // Checking at every step keeps total from overflowing 64 bits.
        if (total > 0x3FFFFFFF) raiseRuntimeError("Array is too large");
    }
    for (int32_t k = 0; k < array->dimensions; ++k) array->sizes[k] += 1;
    // The running product turns [3, 4] into [3, 12], so the last entry is the element count.
    for (int32_t k = 1; k < array->dimensions; ++k) array->sizes[k] *= array->sizes[k - 1];
    array->data = allocateSlots(total);
}

void _vnUndimArray(RtArray* array) {
    // An undimensioned array is left alone, so a second Undim does nothing.
    if (!array->data) return;
    uint32_t* data = array->data;
    array->data = nullptr;
    releaseSlots(data, array->sizes[array->dimensions - 1], array->elementTag);
    trackedFree(data);
}

void _vnArrayBoundsEx() { raiseRuntimeError("Array index out of bounds"); }

uint32_t* _vnVecAlloc(const VectorType* type) {
    // The count is read as unsigned, so an elementCount of -1 becomes 0xFFFFFFFF and allocateSlots
    // refuses it.
    return allocateSlots(static_cast<uint64_t>(static_cast<uint32_t>(type->elementCount)));
}

void _vnVecFree(uint32_t* block, const VectorType* type) {
    if (!block) return;
    releaseSlots(block, type->elementCount, *type->elementType);
    trackedFree(block);
}

void _vnVecBoundsEx() { raiseRuntimeError("Vorn array index out of bounds"); }
