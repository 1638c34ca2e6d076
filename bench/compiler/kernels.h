// Run-time kernels: one algorithm written in Vorn Basic and in Lua, each timing itself and printing the
// milliseconds it took.
#pragma once

struct Kernel {
    const char* name;
    const char* vorn;  // logs "ms <n>" through DebugLog
    const char* lua;   // prints "ms <n>"
};

extern const Kernel kernels[];
extern const int kernelCount;
