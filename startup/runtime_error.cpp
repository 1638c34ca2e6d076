/*
 * Keeps a stack of run contexts linked through outer and ends a run early by jumping to the
 * innermost one. Any showing of the text happens before that jump.
 */
#include "startup/runtime_error.h"

#include <cstdio>
#include <cstdlib>

#include "host/host_runtime.h"
#include "startup/error_place.h"

bool debugMode = false;

static RunContext* current = nullptr;

void enterRunContext(RunContext& context) {
    // Links to the enclosing context so that leaveRunContext can restore it, which requires
    // contexts to be left innermost first.
    context.outer = current;
    context.text = nullptr;
    current = &context;
}

void leaveRunContext(RunContext& context) { current = context.outer; }

RunContext* currentRunContext() { return current; }

void throwVnEx(const char* text) {
    if (!current) {
        // Only compiled code, which always runs inside a run step, can get here.
        std::fprintf(stderr, "%s\n", text ? text : "End of program outside a run");
        std::abort();
    }
    // The text is stored first because siglongjmp carries only the value 1, so the run step reads
    // it from the context.
    current->text = text;
    siglongjmp(current->jump, 1);
}

void raiseFaultError(const char* text) {
    if (text) {
        if (HostRuntime* host = currentHost()) host->runtimeError(text);
    }
    throwVnEx(text);
}

void raiseRuntimeError(const char* text) {
    if (text) notePlaceOfError();
    raiseFaultError(text);
}

void endProgram() { throwVnEx(nullptr); }
