/*
 * Holds the allocation rules behind every bank: capacities are rounded up to 16 bytes and kept
 * within what int32_t can hold, an empty bank owns no memory, and resizing moves the bytes into a
 * fresh block only when the size outgrows the capacity.
 */
#include "io/bank.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// 2147483632, the largest multiple of 16 an int32_t holds, so a capacity under it always fits the
// Bank field.
constexpr int64_t largestCapacity = std::numeric_limits<int32_t>::max() & ~int64_t{15};

int64_t roundUpTo16(int64_t bytes) { return (bytes + 15) & ~int64_t{15}; }

// Null for a capacity of 0, so an empty bank holds no memory.
bool allocate(int64_t capacity, uint8_t*& data) {
    if (capacity > largestCapacity) return false;
    data = nullptr;
    if (capacity == 0) return true;
    data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    return data != nullptr;
}

}  // namespace

Bank* createBank(int32_t size) {
    if (size < 0) size = 0;
    int64_t capacity = roundUpTo16(size);
    uint8_t* data;
    if (!allocate(capacity, data)) return nullptr;
    if (size > 0) std::memset(data, 0, static_cast<size_t>(size));
    return new Bank{data, size, static_cast<int32_t>(capacity)};
}

void destroyBank(Bank* bank) {
    std::free(bank->data);
    delete bank;
}

bool resizeBank(Bank& bank, int32_t size) {
    if (size < 0) size = 0;
    if (size > bank.capacity) {
        // Grows by half again, or straight to size when that is more: capacity 32 and size 40
        // gives 48; capacity 16 and size 100 gives 112.
        int64_t capacity = int64_t{bank.capacity} * 3 / 2;
        if (capacity < size) capacity = size;
        capacity = roundUpTo16(capacity);
        // When growing by half overshoots the limit only the size rounded up is asked for, and
        // allocate still refuses that if it is over.
        if (capacity > largestCapacity) capacity = roundUpTo16(size);
        uint8_t* data;
        if (!allocate(capacity, data)) return false;
        if (bank.size > 0) std::memcpy(data, bank.data, static_cast<size_t>(bank.size));
        std::free(bank.data);
        bank.data = data;
        bank.capacity = static_cast<int32_t>(capacity);
    }
    if (size > bank.size) std::memset(bank.data + bank.size, 0, static_cast<size_t>(size - bank.size));
    bank.size = size;
    return true;
}

bool bankHolds(const Bank& bank, int32_t offset, int32_t count) {
    return offset >= 0 && count >= 0 && int64_t{offset} + count <= bank.size;
}
