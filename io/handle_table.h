// The set of live objects of one kind. A handle from the program is an object's address as a 32-bit value;
// the table answers whether a handle still names a live object without ever touching what it points to.
#pragma once
#include <cstdint>
#include <set>

template <class Object>
class HandleTable {
public:
    static int32_t handleOf(const Object* object) {
        return static_cast<int32_t>(reinterpret_cast<uintptr_t>(object));
    }

    void add(Object* object) { objects_.insert(object); }
    void remove(Object* object) { objects_.erase(object); }

    // The live object that handle names, or null.
    Object* find(int32_t handle) const {
        auto found = objects_.find(reinterpret_cast<Object*>(static_cast<uintptr_t>(static_cast<uint32_t>(handle))));
        return found == objects_.end() ? nullptr : *found;
    }

    bool empty() const { return objects_.empty(); }
    // Any live object, for shutdown loops that free every object in turn.
    Object* first() const { return objects_.empty() ? nullptr : *objects_.begin(); }

private:
    std::set<Object*> objects_;
};
