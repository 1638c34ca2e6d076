// Running one program: the settings of deterministic runs, host creation, module creation, the call of the
// entry point, and the end in all its forms (return, End, a closed window, a runtime error, a processor
// fault). A bad setting is reported and ends the process with status 2 before the program starts.
#pragma once
#include <string>

#include "startup/runtime_interface.h"

void executeProgram(void* instance, ProgramEntry entry, const std::string& arguments, DebugHost* debugHost);

// Whether the last run ended with a runtime error (a failing command, RuntimeError, a processor fault);
// the stand-alone executable reports it in its exit status.
bool lastRunFailed();
