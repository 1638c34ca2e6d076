// The one way a run ends early. A vnEx carries an error text, or null for a quiet end (End, a closed
// window). It must cross frames of compiled code that have no unwind data, so it is a non-local jump to
// the run step, never a C++ exception; nothing between the command and the run step is cleaned up (module
// destruction frees what the program held).
#pragma once

#include <csetjmp>

struct RunContext {
    sigjmp_buf jump;
    const char* text = nullptr;  // the vnEx's text once the jump has happened
    RunContext* outer = nullptr;
};

// Makes context the target of vnEx until leaveRunContext; contexts nest.
void enterRunContext(RunContext& context);
void leaveRunContext(RunContext& context);
RunContext* currentRunContext();

// Throws a vnEx carrying text to the current run step.
[[noreturn]] void throwVnEx(const char* text);

// The runtime-error path: shows text through the current host (which arranges the end), then throws a vnEx
// with it. A null text ends quietly.
[[noreturn]] void raiseRuntimeError(const char* text);

// The same for a processor fault that a fault handler turned into text, whose place it noted already.
[[noreturn]] void raiseFaultError(const char* text);

// A quiet end: the End command, or a wait that found the host no longer running.
[[noreturn]] void endProgram();

// Whether the current run is under a real debugging host; handle checks of the commands are made only then.
extern bool debugMode;
