// The live objects of one kind that programs hold by handle: images, canvases, fonts, movies, sounds,
// channels, timers, files, directories, streams, banks and sockets. A handle is the object's address as a
// 32-bit value; the table answers whether a handle still names a live object without ever touching what it
// points to, so a stale or made-up handle cannot reach freed memory.
//
// Every command looks its handles up, in every mode. What a handle that names nothing does is the command's
// to say; handleArgument (core/handle_argument.h) is the usual rule.
#pragma once
#include <cstdint>
#include <unordered_set>

template <class Object>
class HandleTable {
public:
    static int32_t handleOf(const Object* object) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(object)); }
    static Object* objectAt(int32_t handle) {
        return reinterpret_cast<Object*>(static_cast<uintptr_t>(static_cast<uint32_t>(handle)));
    }

    void add(Object* object) { objects_.insert(object); }
    // Whether object was live (and is no longer).
    bool remove(const Object* object) { return objects_.erase(const_cast<Object*>(object)) != 0; }
    bool contains(const Object* object) const { return objects_.count(const_cast<Object*>(object)) != 0; }

    // The live object that handle names, or null.
    Object* find(int32_t handle) const { return contains(objectAt(handle)) ? objectAt(handle) : nullptr; }

    // Any live object, for shutdown loops that free every object in turn.
    Object* first() const { return objects_.empty() ? nullptr : *objects_.begin(); }

    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }

private:
    std::unordered_set<Object*> objects_;
};

// The handle of an object, and the object a handle is the address of (live or not: look it up before use).
template <class Object>
int32_t toHandle(const Object* object) {
    return HandleTable<Object>::handleOf(object);
}
template <class Object>
Object* fromHandle(int32_t handle) {
    return HandleTable<Object>::objectAt(handle);
}
