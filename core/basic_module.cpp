// Language core: type records, strings, arrays, data statements, objects and operator functions.
#include "core/arrays.h"
#include "core/data_statements.h"
#include "core/objects.h"
#include "core/operators.h"
#include "core/rt_string.h"
#include "core/string_operations.h"
#include "core/tracked_alloc.h"
#include "host/host_runtime.h"
#include "startup/library_module.h"

namespace {

// Type records: data, not code. Compiled type descriptors point at them; the first field is the type tag.
struct TypeRecord {
    int32_t tag;
};
const TypeRecord intType{IntTag}, floatType{FloatTag}, stringType{StringTag}, cStringType{CStringTag};

// The live-string and object counters, through the debugging host's log.
void RuntimeStats() {
    HostRuntime* host = currentHost();
    if (!host) return;
    host->debugLog(("Active strings :" + formatInt(activeStringCount())).c_str());
    host->debugLog(("Active objects :" + formatInt(activeObjectCount())).c_str());
    host->debugLog(("Unreleased objs:" + formatInt(unreleasedObjectCount())).c_str());
}

const CommandEntry basicCommands[] = {
    {"_vnIntType", &intType},
    {"_vnFltType", &floatType},
    {"_vnStrType", &stringType},
    {"_vnCStrType", &cStringType},
    {"_vnStrLoad", entry(_vnStrLoad)},
    {"_vnStrRelease", entry(_vnStrRelease)},
    {"_vnStrStore", entry(_vnStrStore)},
    {"_vnStrCompare", entry(_vnStrCompare)},
    {"_vnStrConcat", entry(_vnStrConcat)},
    {"_vnStrToInt", entry(_vnStrToInt)},
    {"_vnStrFromInt", entry(_vnStrFromInt)},
    {"_vnStrToFloat", entry(_vnStrToFloat)},
    {"_vnStrFromFloat", entry(_vnStrFromFloat)},
    {"_vnStrConst", entry(_vnStrConst)},
    {"_vnStrAppendText", entry(_vnStrAppendText)},
    {"_vnStrAppendInt", entry(_vnStrAppendInt)},
    {"_vnStrAppendFloat", entry(_vnStrAppendFloat)},
    {"_vnStrAppendPieces", entry(_vnStrAppendPieces)},
    {"_vnDimArray", entry(_vnDimArray)},
    {"_vnUndimArray", entry(_vnUndimArray)},
    {"_vnArrayBoundsEx", entry(_vnArrayBoundsEx)},
    {"_vnVecAlloc", entry(_vnVecAlloc)},
    {"_vnVecFree", entry(_vnVecFree)},
    {"_vnVecBoundsEx", entry(_vnVecBoundsEx)},
    {"_vnRestore", entry(_vnRestore)},
    {"_vnReadInt", entry(_vnReadInt)},
    {"_vnReadFloat", entry(_vnReadFloat)},
    {"_vnReadStr", entry(_vnReadStr)},
    {"_vnObjNew", entry(_vnObjNew)},
    {"_vnObjDelete", entry(_vnObjDelete)},
    {"_vnObjDeleteEach", entry(_vnObjDeleteEach)},
    {"_vnObjRelease", entry(_vnObjRelease)},
    {"_vnObjStore", entry(_vnObjStore)},
    {"_vnObjCompare", entry(_vnObjCompare)},
    {"_vnObjNext", entry(_vnObjNext)},
    {"_vnObjPrev", entry(_vnObjPrev)},
    {"_vnObjFirst", entry(_vnObjFirst)},
    {"_vnObjLast", entry(_vnObjLast)},
    {"_vnObjInsBefore", entry(_vnObjInsBefore)},
    {"_vnObjInsAfter", entry(_vnObjInsAfter)},
    {"_vnObjEachFirst", entry(_vnObjEachFirst)},
    {"_vnObjEachNext", entry(_vnObjEachNext)},
    {"_vnObjToStr", entry(_vnObjToStr)},
    {"_vnObjToHandle", entry(_vnObjToHandle)},
    {"_vnObjFromHandle", entry(_vnObjFromHandle)},
    {"_vnNullObjEx", entry(_vnNullObjEx)},
    {"_vnAbs", entry(_vnAbs)},
    {"_vnSgn", entry(_vnSgn)},
    {"_vnMod", entry(_vnMod)},
    {"_vnFAbs", entry(_vnFAbs)},
    {"_vnFSgn", entry(_vnFSgn)},
    {"_vnFMod", entry(_vnFMod)},
    {"_vnFPow", entry(_vnFPow)},
    VN_COMMAND("RuntimeStats", RuntimeStats),
};

// Creation and destruction both leave the core empty: no string, no instance, no tracked block (arrays,
// vectors and the pools' blocks alike), no handle and no data position.
void clearCore() {
    clearStringPool();
    resetObjects();
    trackedFreeAll();
    resetDataPosition();
}

}  // namespace

void basic_link(RegisterSymbol reg) { registerCommands(reg, basicCommands); }

bool basic_create() {
    clearCore();
    return true;
}

void basic_destroy() { clearCore(); }
