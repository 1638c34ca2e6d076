#include "core/objects.h"

#include <algorithm>
#include <vector>

#include "core/arrays.h"
#include "core/object_handles.h"
#include "core/tracked_alloc.h"
#include "startup/runtime_error.h"

namespace {

// Slots come from the tracked allocator in blocks per type and go back to their type's free list when
// the last reference goes, so New and the last release are list operations.
constexpr int instancesPerBlock = 512;

int activeObjects = 0;
int unreleasedObjects = 0;
std::vector<ObjType*> typesWithBlocks;  // their lists point into tracked blocks

void unlink(RtObject* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

void linkBefore(RtObject* node, RtObject* position) {
    node->next = position;
    node->prev = position->prev;
    position->prev->next = node;
    position->prev = node;
}

int32_t fieldTag(const ObjType* type, int32_t field) { return *type->fieldTypes[field]; }

void addBlock(ObjType* type) {
    size_t size = sizeof(RtObject) + 4 * static_cast<size_t>(type->fieldCount);
    auto* block = static_cast<char*>(trackedAlloc(size * instancesPerBlock));
    for (int i = 0; i < instancesPerBlock; ++i) {
        auto* slot = reinterpret_cast<RtObject*>(block + size * i);
        slot->references = 0;
        linkBefore(slot, &type->free);
    }
    if (std::find(typesWithBlocks.begin(), typesWithBlocks.end(), type) == typesWithBlocks.end())
        typesWithBlocks.push_back(type);
}

// The first existing instance met when stepping from node; null on reaching the type's sentinel.
RtObject* existingAfter(RtObject* node) {
    do node = node->next;
    while (node->type && !node->fields);
    return node->type ? node : nullptr;
}

RtObject* existingBefore(RtObject* node) {
    do node = node->prev;
    while (node->type && !node->fields);
    return node->type ? node : nullptr;
}

RtObject* required(RtObject* object) {
    if (!object) _vnNullObjEx();
    return object;
}

}  // namespace

RtObject* _vnObjNew(ObjType* type) {
    if (type->free.next == &type->free) addBlock(type);
    RtObject* object = type->free.next;
    uint32_t* slots = object->slots();
    for (int32_t i = 0; i < type->fieldCount; ++i) {
        slots[i] = fieldTag(type, i) == VectorTag
                       ? reinterpret_cast<uint32_t>(_vnVecAlloc(reinterpret_cast<const VectorType*>(type->fieldTypes[i])))
                       : 0;
    }
    unlink(object);
    object->fields = slots;
    object->type = type;
    object->references = 1;
    linkBefore(object, &type->used);
    ++activeObjects;
    ++unreleasedObjects;
    return object;
}

void _vnObjDelete(RtObject* object) {
    if (!object || !object->fields) return;
    uint32_t* slots = object->fields;
    object->fields = nullptr;  // from here on walks skip it and a second Delete does nothing
    const ObjType* type = object->type;
    for (int32_t i = 0; i < type->fieldCount; ++i) {
        switch (fieldTag(type, i)) {
        case StringTag: releaseString(reinterpret_cast<RtString*>(slots[i])); break;
        case ObjectTag: _vnObjRelease(reinterpret_cast<RtObject*>(slots[i])); break;
        case VectorTag:
            _vnVecFree(reinterpret_cast<uint32_t*>(slots[i]), reinterpret_cast<const VectorType*>(type->fieldTypes[i]));
            break;
        default: break;
        }
    }
    forgetHandle(object);
    --activeObjects;
    _vnObjRelease(object);
}

void _vnObjDeleteEach(ObjType* type) {
    // The node in hand holds an extra reference while it is deleted, so it stays on the used list and its
    // link to the next node stays valid whatever the deletion released; the next node is held the same way.
    RtObject* node = type->used.next;
    if (node == &type->used) return;
    ++node->references;
    for (;;) {
        _vnObjDelete(node);
        RtObject* next = node->next;
        if (next != &type->used) ++next->references;
        _vnObjRelease(node);
        if (next == &type->used) return;
        node = next;
    }
}

void _vnObjRelease(RtObject* object) {
    if (!object || object->references <= 0) return;  // a slot already free is never linked twice
    if (--object->references > 0) return;
    unlink(object);
    linkBefore(object, &object->type->free);
    --unreleasedObjects;
}

void _vnObjStore(RtObject** variable, RtObject* object) {
    if (object) ++object->references;
    RtObject* previous = *variable;
    *variable = object;
    _vnObjRelease(previous);
}

int _vnObjCompare(RtObject* a, RtObject* b) {
    RtObject* left = a && a->fields ? a : nullptr;
    RtObject* right = b && b->fields ? b : nullptr;
    return left == right ? 0 : 1;
}

RtObject* _vnObjNext(RtObject* object) { return existingAfter(required(object)); }

RtObject* _vnObjPrev(RtObject* object) { return existingBefore(required(object)); }

RtObject* _vnObjFirst(ObjType* type) { return existingAfter(&type->used); }

RtObject* _vnObjLast(ObjType* type) { return existingBefore(&type->used); }

void _vnObjInsBefore(RtObject* a, RtObject* b) {
    if (required(a) == required(b)) return;
    unlink(a);
    linkBefore(a, b);
}

void _vnObjInsAfter(RtObject* a, RtObject* b) {
    if (required(a) == required(b)) return;
    unlink(a);
    linkBefore(a, b->next);
}

int _vnObjEachFirst(RtObject** variable, ObjType* type) {
    RtObject* first = _vnObjFirst(type);
    _vnObjStore(variable, first);
    return first != nullptr;
}

int _vnObjEachNext(RtObject** variable) {
    // A loop whose body cleared the variable has no position to go on from: the loop ends.
    if (!*variable) return 0;
    RtObject* next = existingAfter(*variable);  // before the store lets go of the current instance
    _vnObjStore(variable, next);
    return next != nullptr;
}

void _vnNullObjEx() { raiseRuntimeError("Object does not exist"); }

int activeObjectCount() { return activeObjects; }

int unreleasedObjectCount() { return unreleasedObjects; }

void resetObjects() {
    for (ObjType* type : typesWithBlocks) {
        type->used.next = type->used.prev = &type->used;
        type->free.next = type->free.prev = &type->free;
    }
    typesWithBlocks.clear();
    clearHandles();
    activeObjects = 0;
    unreleasedObjects = 0;
}
