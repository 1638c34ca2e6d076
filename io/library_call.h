// Functions of shared libraries called by name with four 32-bit arguments. Libraries and functions are
// cached by their exact names once found, and stay loaded until unloadLibraries.
#pragma once
#include <cstdint>
#include <string>

// The function named function in the library named library, or null when either cannot be found.
// A name ending in ".dll" that cannot be loaded is tried again ending in ".so"; a name that resolves to a
// file as a program path (relative to the current directory) is loaded from there, any other by the
// system's library search.
void* findLibraryFunction(const std::string& library, const std::string& function);

// Calls function with a, b, c, d. The stack pointer is restored after the call, so the function may
// remove its arguments itself or leave that to the caller.
extern "C" int32_t callWithFourArguments(void* function, int32_t a, int32_t b, int32_t c, int32_t d);

void unloadLibraries();
