// Instances of the program's record types, laid out as compiled code reads them: an instance's first word
// points at its field slots (0 once deleted), and every type's instances are chained in its descriptor.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/rt_string.h"

struct ObjType;

// An instance header; the field slots follow it. Sentinels are bare headers with type null.
struct RtObject {
    uint32_t* fields;  // this header's own slots while the instance exists; null once deleted
    RtObject* next;
    RtObject* prev;
    ObjType* type;
    int32_t references;

    uint32_t* slots() { return reinterpret_cast<uint32_t*>(this + 1); }
};

// A record type's descriptor, emitted by the compiler; both lists start as sentinels linked to themselves.
struct ObjType {
    int32_t tag;  // ObjectTag
    RtObject used;
    RtObject free;
    int32_t fieldCount;
    const int32_t* fieldTypes[1];  // fieldCount entries: type records, ObjType or VectorType descriptors
};

static_assert(sizeof(RtObject) == 20, "instance header layout is shared with compiled code");
static_assert(offsetof(ObjType, used) == 4 && offsetof(ObjType, free) == 24, "descriptor layout");
static_assert(offsetof(ObjType, fieldCount) == 44 && offsetof(ObjType, fieldTypes) == 48, "descriptor layout");

RtObject* _vnObjNew(ObjType* type);
void _vnObjDelete(RtObject* object);
void _vnObjDeleteEach(ObjType* type);
void _vnObjRelease(RtObject* object);
void _vnObjStore(RtObject** variable, RtObject* object);
int _vnObjCompare(RtObject* a, RtObject* b);
RtObject* _vnObjNext(RtObject* object);
RtObject* _vnObjPrev(RtObject* object);
RtObject* _vnObjFirst(ObjType* type);
RtObject* _vnObjLast(ObjType* type);
void _vnObjInsBefore(RtObject* a, RtObject* b);
void _vnObjInsAfter(RtObject* a, RtObject* b);
int _vnObjEachFirst(RtObject** variable, ObjType* type);
int _vnObjEachNext(RtObject** variable);
RtString* _vnObjToStr(RtObject* object);
int _vnObjToHandle(RtObject* object);
RtObject* _vnObjFromHandle(int handle, ObjType* type);
[[noreturn]] void _vnNullObjEx();

// Instances created and not deleted, and instances whose slot has not gone back to a free list.
int activeObjectCount();
int unreleasedObjectCount();

// Clears the counters and handle tables (module creation and destruction); instance blocks are the tracked
// allocator's to free.
void resetObjects();
