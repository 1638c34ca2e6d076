// Dimensioned arrays and vectors as compiled code lays them out in the module's data. Elements are 32-bit
// slots (int, float bits, RtString pointer, RtObject pointer); compiled code indexes them itself.
#pragma once
#include <cstdint>

// Type tags of compiled data: the first 32-bit field of every type record and descriptor.
enum TypeTag : int32_t {
    IntTag = 1,
    FloatTag = 2,
    StringTag = 3,
    CStringTag = 4,
    ObjectTag = 5,
    VectorTag = 6,
};

// One dimensioned array (the module symbol "_a" + name). Before dimensioning, sizes[k] is the highest index
// of dimension k; afterwards the running product of the element counts of dimensions 0 … k.
struct RtArray {
    uint32_t* data;  // the element block; null while not dimensioned
    int32_t elementTag;
    int32_t dimensions;
    int32_t sizes[1];  // dimensions entries
};

// The descriptor of a fixed-size vector: a local fixed array or an array field of an object.
struct VectorType {
    int32_t tag;  // VectorTag
    int32_t elementCount;
    const int32_t* elementType;  // a type record or descriptor: its first field is the element's tag
};

void _vnDimArray(RtArray* array);
void _vnUndimArray(RtArray* array);
[[noreturn]] void _vnArrayBoundsEx();
uint32_t* _vnVecAlloc(const VectorType* type);
void _vnVecFree(uint32_t* block, const VectorType* type);
[[noreturn]] void _vnVecBoundsEx();

// Releases the strings or objects held by count slots of the given element tag.
void releaseSlots(uint32_t* slots, int32_t count, int32_t elementTag);
