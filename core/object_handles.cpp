/*
 * Two tables kept in step map live instances to integer handles and back; forgetHandle and
 * clearHandles drop entries from both.
 */
#include "core/object_handles.h"

#include <unordered_map>

namespace {

std::unordered_map<RtObject*, int> handleOfObject;
std::unordered_map<int, RtObject*> objectOfHandle;
int lastHandle = 0;

}  // namespace

int _vnObjToHandle(RtObject* object) {
    if (!object || !object->fields) return 0;
    // An existing entry keeps its handle, and lastHandle advances only when the entry is new.
    auto [found, added] = handleOfObject.try_emplace(object, lastHandle + 1);
    if (added) objectOfHandle.emplace(++lastHandle, object);
    return found->second;
}

RtObject* _vnObjFromHandle(int handle, ObjType* type) {
    auto found = objectOfHandle.find(handle);
    // An unknown handle, or one of another type, gives null.
    if (found == objectOfHandle.end() || found->second->type != type) return nullptr;
    return found->second;
}

void forgetHandle(RtObject* object) {
    if (handleOfObject.empty()) return;
    auto found = handleOfObject.find(object);
    if (found == handleOfObject.end()) return;
    objectOfHandle.erase(found->second);
    handleOfObject.erase(found);
}

void clearHandles() {
    handleOfObject.clear();
    objectOfHandle.clear();
    lastHandle = 0;
}
