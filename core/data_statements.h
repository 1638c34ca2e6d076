// The data-statement table "__DATA": 8-byte items read in order from a position that Restore sets.
#pragma once
#include <cstdint>

#include "core/rt_string.h"

struct DataItem {
    int32_t tag;    // 0 end of data, 1 int, 2 float bits, 4 address of a NUL-terminated text
    uint32_t value;
};

void _vnRestore(const DataItem* position);
int _vnReadInt();
float _vnReadFloat();
RtString* _vnReadStr();

// Forgets the read position (module creation): reading before a Restore finds no data.
void resetDataPosition();
