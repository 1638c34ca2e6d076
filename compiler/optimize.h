// The optimiser's passes and what it knows of the whole program.
#pragma once
#include <map>
#include <set>
#include <string>

#include "compiler/ir.h"

namespace vorn {
class ModuleData;
}

namespace vorn::ir {

// The module symbols each program function may store into, itself or through the functions it calls:
// global variables ("_v" names) and array descriptors ("_a" names, changed by Dim). Nothing else changes
// them: the runtime never calls back into the program, and it stores into a variable only when handed its
// address (strings and objects).
struct ProgramFacts {
    std::map<const FunctionDecl*, std::set<std::string>> stores;
};

ProgramFacts programFacts(const Program& program);

// Instructions with no effect but their result (loads, division and Mod may fault, so they are not).
bool pure(const Inst& i);

// Whether calls may take g's optimised body in their place: small, and nothing in it can fail.
bool mayInline(const Function& g);
// Calls of the functions in bodies take the body in place (a recursion its own, one level deep).
void inlineCalls(Function& f, const InlineBodies& bodies);
// Whether calls of callee inside caller take its body (unless the caller grows too large).
bool takesBody(const InlineBodies& bodies, const FunctionDecl* caller, const FunctionDecl* callee);

// With bodies (release builds), calls take the bodies they may first.
void optimize(Function& f, const ProgramFacts& facts, Symbols& symbols, ModuleData& data,
              const InlineBodies* bodies = nullptr);

// Loads of globals and array descriptors that no instruction of a loop can change move before the loop,
// one load for each word.
void hoistLoopInvariants(Function& f, const ProgramFacts& facts, const Symbols& symbols);

}  // namespace vorn::ir
