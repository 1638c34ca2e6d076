// Running one program: host creation, module creation, the call of the entry point, and the end in all
// its forms (return, End, a closed window, a runtime error, a processor fault).
#pragma once
#include <string>

#include "startup/runtime_interface.h"

void executeProgram(void* instance, ProgramEntry entry, const std::string& arguments, DebugHost* debugHost);
