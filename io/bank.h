// A bank: a block of bytes a program allocates, resizes and reads and writes at byte offsets. The capacity
// is always a multiple of 16 and at least the size; growth goes by half again, so many small growths stay
// cheap, and the bank itself stays where it is when its bytes move.
#pragma once
#include <cstdint>

struct Bank {
    uint8_t* data;     // null while the capacity is 0
    int32_t size;      // offsets 0 .. size - 1 are valid
    int32_t capacity;  // bytes allocated
};

// A bank of size zeroed bytes (a negative size counts as 0); null when the memory cannot be had.
Bank* createBank(int32_t size);
void destroyBank(Bank* bank);
// Shrinks or grows to size bytes; new bytes read 0. False (and the bank unchanged) when the memory cannot
// be had; a negative size counts as 0.
bool resizeBank(Bank& bank, int32_t size);
// Whether the count bytes from offset all lie inside the bank.
bool bankHolds(const Bank& bank, int32_t offset, int32_t count);
