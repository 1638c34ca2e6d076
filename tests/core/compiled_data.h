// Descriptors built the way the compiler lays them out in module data, for the core tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/arrays.h"
#include "core/objects.h"
#include "core_test_support.h"

namespace core_test {

// The type records a compiled descriptor points at, as registered.
inline const int32_t* intRecord() { return registered<const int32_t>("_vnIntType"); }
inline const int32_t* floatRecord() { return registered<const int32_t>("_vnFltType"); }
inline const int32_t* stringRecord() { return registered<const int32_t>("_vnStrType"); }

// An array descriptor of N dimensions holding the highest indices, as before its first Dim.
template <int N>
struct ArrayDescriptor {
    uint32_t* data = nullptr;
    int32_t elementTag;
    int32_t dimensions = N;
    int32_t sizes[N];

    ArrayDescriptor(int32_t tag, std::initializer_list<int32_t> highest) : elementTag(tag) {
        int k = 0;
        for (int32_t bound : highest) sizes[k++] = bound;
    }
    RtArray* get() { return reinterpret_cast<RtArray*>(this); }
};

// A record type with N fields, both lists empty as in a fresh image. Like the module's data, it must
// outlive the core modules that hold instances of it (module destruction resets its lists).
template <int N>
struct TypeDescriptor {
    int32_t tag = ObjectTag;
    RtObject used{};
    RtObject free{};
    int32_t fieldCount = N;
    const int32_t* fieldTypes[N];

    explicit TypeDescriptor(std::initializer_list<const int32_t*> types) {
        used.next = used.prev = &used;
        free.next = free.prev = &free;
        int i = 0;
        for (const int32_t* type : types) fieldTypes[i++] = type;
    }
    TypeDescriptor(const TypeDescriptor&) = delete;
    ObjType* get() { return reinterpret_cast<ObjType*>(this); }
    const int32_t* record() const { return &tag; }
};

inline uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float slotFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace core_test
