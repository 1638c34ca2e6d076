// The emitter: one allocated function of the intermediate form to x86 code, with the runtime's calling
// contract (cdecl: arguments pushed right to left, the caller pops them, EBX, ESI, EDI and EBP preserved,
// int results in EAX, float results on the x87 stack).
//
// The frame: EBP points at the caller's EBP; the preserved registers the function uses are pushed below
// it, then come the frame slots (spilled values, strings and objects, a slot through which float results
// pass between the x87 and SSE registers). Frame slots are addressed from EBP, so a Gosub routine (a call
// inside the main program, with its return address on the stack) sees the same frame.
#pragma once
#include <map>

#include "compiler/ir.h"
#include "compiler/module_data.h"

namespace vorn::ir {

// Labels shared by every function of the module.
struct ModuleLabels {
    std::map<const FunctionDecl*, Label> functions;
    std::map<const LabelDecl*, Label> codeLabels;
    Label traps[3] = {};  // by Trap
};

void emitFunction(Assembler& assembler, ModuleData& data, const Symbols& symbols, const Function& f,
                  const Allocation& allocation, const ModuleLabels& labels);

}  // namespace vorn::ir
