// Language core: type records, strings, arrays, data statements, objects and operator functions.
#include "core/arrays.h"
#include "core/basic_commands.h"
#include "core/data_statements.h"
#include "core/objects.h"
#include "core/operators.h"
#include "core/rt_string.h"
#include "core/string_operations.h"
#include "core/tracked_alloc.h"
#include "startup/library_module.h"

namespace {

// Type records: data, not code. Compiled type descriptors point at them; the first field is the type tag.
struct TypeRecord {
    int32_t tag;
};
const TypeRecord intType{IntTag}, floatType{FloatTag}, stringType{StringTag}, cStringType{CStringTag};

const CommandEntry basicCommands[] = {
    {internalName(RuntimeOp::IntType), &intType},
    {internalName(RuntimeOp::FltType), &floatType},
    {internalName(RuntimeOp::StrType), &stringType},
    {internalName(RuntimeOp::CStrType), &cStringType},
    VN_INTERNAL(StrLoad),
    VN_INTERNAL(StrRelease),
    VN_INTERNAL(StrStore),
    VN_INTERNAL(StrCompare),
    VN_INTERNAL(StrConcat),
    VN_INTERNAL(StrToInt),
    VN_INTERNAL(StrFromInt),
    VN_INTERNAL(StrToFloat),
    VN_INTERNAL(StrFromFloat),
    VN_INTERNAL(StrConst),
    VN_INTERNAL(StrAppendText),
    VN_INTERNAL(StrAppendInt),
    VN_INTERNAL(StrAppendFloat),
    VN_INTERNAL(StrAppendPieces),
    VN_INTERNAL(DimArray),
    VN_INTERNAL(UndimArray),
    VN_INTERNAL(ArrayBoundsEx),
    VN_INTERNAL(VecAlloc),
    VN_INTERNAL(VecFree),
    VN_INTERNAL(VecBoundsEx),
    VN_INTERNAL(Restore),
    VN_INTERNAL(ReadInt),
    VN_INTERNAL(ReadFloat),
    VN_INTERNAL(ReadStr),
    VN_INTERNAL(ObjNew),
    VN_INTERNAL(ObjDelete),
    VN_INTERNAL(ObjDeleteEach),
    VN_INTERNAL(ObjRelease),
    VN_INTERNAL(ObjStore),
    VN_INTERNAL(ObjCompare),
    VN_INTERNAL(ObjNext),
    VN_INTERNAL(ObjPrev),
    VN_INTERNAL(ObjFirst),
    VN_INTERNAL(ObjLast),
    VN_INTERNAL(ObjInsBefore),
    VN_INTERNAL(ObjInsAfter),
    VN_INTERNAL(ObjEachFirst),
    VN_INTERNAL(ObjEachNext),
    VN_INTERNAL(ObjToStr),
    VN_INTERNAL(ObjToHandle),
    VN_INTERNAL(ObjFromHandle),
    VN_INTERNAL(NullObjEx),
    VN_INTERNAL(Abs),
    VN_INTERNAL(Sgn),
    VN_INTERNAL(Mod),
    VN_INTERNAL(FAbs),
    VN_INTERNAL(FSgn),
    VN_INTERNAL(FMod),
    VN_INTERNAL(FPow),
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
