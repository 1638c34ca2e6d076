// The usual rule for a command's handle argument that names no live object: a runtime error in debug mode,
// and otherwise null, which the command takes as "do nothing" (or a neutral result).
#pragma once
#include <cstdint>

#include "core/handle_table.h"
#include "startup/runtime_error.h"

// The live object a handle named once looked up (null when none), with missing as the error text.
template <class Object>
Object* handleArgument(Object* live, const char* missing) {
    if (!live && debugMode) raiseRuntimeError(missing);
    return live;
}

// The live object of table that handle names, by the same rule.
template <class Object>
Object* handleArgument(const HandleTable<Object>& table, int32_t handle, const char* missing) {
    return handleArgument(table.find(handle), missing);
}
