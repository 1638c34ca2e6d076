// The runtime's internal operations: what compiled code calls for strings, arrays, data statements, objects,
// arithmetic and debugging, and the type records it points at. One list for both sides: the runtime
// registers each as "_vn" + its name (the function _vn<name> or a record), the compiler calls it by the
// enumerator and links against "__vn" + its name.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "startup/signature.h"

#define VN_INTERNAL_OPERATIONS(X)                                                                              \
    X(IntType) X(FltType) X(StrType) X(CStrType)                                                               \
    X(StrLoad) X(StrRelease) X(StrStore) X(StrCompare) X(StrConcat) X(StrToInt) X(StrFromInt) X(StrToFloat)    \
    X(StrFromFloat) X(StrConst) X(StrAppendText) X(StrAppendInt) X(StrAppendFloat) X(StrAppendPieces)          \
    X(DimArray) X(UndimArray) X(ArrayBoundsEx) X(VecAlloc) X(VecFree) X(VecBoundsEx)                           \
    X(Restore) X(ReadInt) X(ReadFloat) X(ReadStr)                                                              \
    X(ObjNew) X(ObjDelete) X(ObjDeleteEach) X(ObjRelease) X(ObjStore) X(ObjCompare) X(ObjNext) X(ObjPrev)      \
    X(ObjFirst) X(ObjLast) X(ObjInsBefore) X(ObjInsAfter) X(ObjEachFirst) X(ObjEachNext) X(ObjToStr)           \
    X(ObjToHandle) X(ObjFromHandle) X(NullObjEx)                                                               \
    X(Abs) X(Sgn) X(Mod) X(FAbs) X(FSgn) X(FMod) X(FPow)                                                       \
    X(DebugStmt) X(DebugEnter) X(DebugLeave)

enum class RuntimeOp {
#define VN_ENUMERATOR(name) name,
    VN_INTERNAL_OPERATIONS(VN_ENUMERATOR)
#undef VN_ENUMERATOR
};

#define VN_COUNT_ONE(name) +1
constexpr size_t internalOperationCount = 0 VN_INTERNAL_OPERATIONS(VN_COUNT_ONE);
#undef VN_COUNT_ONE

// The names the runtime registers, in the order of the enumeration: "_vnStrLoad".
inline constexpr const char* internalNames[] = {
#define VN_REGISTERED_NAME(name) "_vn" #name,
    VN_INTERNAL_OPERATIONS(VN_REGISTERED_NAME)
#undef VN_REGISTERED_NAME
};

constexpr const char* internalName(RuntimeOp operation) { return internalNames[size_t(operation)]; }

// The symbol compiled code links against: "__vnStrLoad".
inline std::string internalSymbol(RuntimeOp operation) { return linkerName(internalName(operation)); }

// The operation a linked symbol names ("__vnMod"), or nullopt for any other symbol.
inline std::optional<RuntimeOp> runtimeOpOf(std::string_view symbol) {
    if (symbol.substr(0, 1) != "_") return std::nullopt;
    symbol.remove_prefix(1);
    for (size_t i = 0; i < internalOperationCount; ++i)
        if (symbol == internalNames[i]) return static_cast<RuntimeOp>(i);
    return std::nullopt;
}
