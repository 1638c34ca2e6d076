// Language core: type records, strings, arrays, data statements, objects and operator functions.
#include "startup/library_module.h"

namespace {

// Type records: data, not code. Compiled type descriptors point at them; the first field is the type tag.
struct TypeRecord {
    int32_t tag;
};
const TypeRecord intType{1}, floatType{2}, stringType{3}, cStringType{4};

const CommandEntry basicCommands[] = {
    {"_vnIntType", &intType},
    {"_vnFltType", &floatType},
    {"_vnStrType", &stringType},
    {"_vnCStrType", &cStringType},
    {"_vnStrLoad", notBuilt},
    {"_vnStrRelease", notBuilt},
    {"_vnStrStore", notBuilt},
    {"_vnStrCompare", notBuilt},
    {"_vnStrConcat", notBuilt},
    {"_vnStrToInt", notBuilt},
    {"_vnStrFromInt", notBuilt},
    {"_vnStrToFloat", notBuilt},
    {"_vnStrFromFloat", notBuilt},
    {"_vnStrConst", notBuilt},
    {"_vnDimArray", notBuilt},
    {"_vnUndimArray", notBuilt},
    {"_vnArrayBoundsEx", notBuilt},
    {"_vnVecAlloc", notBuilt},
    {"_vnVecFree", notBuilt},
    {"_vnVecBoundsEx", notBuilt},
    {"_vnRestore", notBuilt},
    {"_vnReadInt", notBuilt},
    {"_vnReadFloat", notBuilt},
    {"_vnReadStr", notBuilt},
    {"_vnObjNew", notBuilt},
    {"_vnObjDelete", notBuilt},
    {"_vnObjDeleteEach", notBuilt},
    {"_vnObjRelease", notBuilt},
    {"_vnObjStore", notBuilt},
    {"_vnObjCompare", notBuilt},
    {"_vnObjNext", notBuilt},
    {"_vnObjPrev", notBuilt},
    {"_vnObjFirst", notBuilt},
    {"_vnObjLast", notBuilt},
    {"_vnObjInsBefore", notBuilt},
    {"_vnObjInsAfter", notBuilt},
    {"_vnObjEachFirst", notBuilt},
    {"_vnObjEachNext", notBuilt},
    {"_vnObjToStr", notBuilt},
    {"_vnObjToHandle", notBuilt},
    {"_vnObjFromHandle", notBuilt},
    {"_vnNullObjEx", notBuilt},
    {"_vnAbs", notBuilt},
    {"_vnSgn", notBuilt},
    {"_vnMod", notBuilt},
    {"_vnFAbs", notBuilt},
    {"_vnFSgn", notBuilt},
    {"_vnFMod", notBuilt},
    {"_vnFPow", notBuilt},
    {"RuntimeStats", notBuilt},
};

}  // namespace

void basic_link(RegisterSymbol reg) { registerCommands(reg, basicCommands); }

bool basic_create() { return true; }

void basic_destroy() {}
