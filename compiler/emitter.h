// The emitter: one allocated function of the intermediate form to x86 code, with the runtime's calling
// contract (cdecl: arguments pushed right to left, the caller pops them, EBX, ESI, EDI and EBP preserved,
// int results in EAX, float results on the x87 stack).
//
// The frame: EBP points at the caller's EBP, with the return address above it, in every function: a runtime
// error follows that chain to name the calls that led to it. The preserved registers the function uses are
// pushed below, then come the frame slots (spilled values, strings and objects, and in functions with
// float calls or results a slot through which floats pass between the x87 and SSE registers). Frame slots
// are addressed from EBP, so a Gosub routine (a call inside the main program, with its return address on
// the stack) sees the same frame.
//
// Each function's code range and the start of each statement's code go into the line table.
#pragma once
#include <map>

#include "compiler/ir.h"
#include "compiler/module_data.h"

class LineTable;

namespace vorn::ir {

// Labels shared by every function of the module.
struct ModuleLabels {
    std::map<const FunctionDecl*, Label> functions;
    std::map<const LabelDecl*, Label> codeLabels;
};

void emitFunction(Assembler& assembler, ModuleData& data, const Symbols& symbols, const Function& f,
                  const Allocation& allocation, const ModuleLabels& labels, LineTable& lines);

}  // namespace vorn::ir
