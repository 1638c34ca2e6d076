// Which locals of a function live in registers: the int locals used most (weighted by loop depth) in the
// three registers every call preserves, and float locals used far more often than calls are made in
// XMM2 to XMM7, which calls do not preserve.
#pragma once
#include <map>

#include "compiler/ast.h"
#include "compiler/x86.h"

namespace vorn {

struct RegisterChoice {
    std::map<const Variable*, Reg> ints;
    std::map<const Variable*, Xmm> floats;
};

RegisterChoice chooseRegisters(const FunctionDecl& f, bool withFloatRegisters);

}  // namespace vorn
