// The process-wide runtime object. A debugging host reaches it through runtimeGetRuntime and calls its
// operations by their position in the virtual table, so the order of the declarations below is fixed.
#pragma once
#include <streambuf>

class DebugHost;

using ProgramEntry = void (*)();

class RuntimeInterface {
public:
    virtual int version() = 0;                                   // slot 0: 180
    virtual const char* nextSymbol() = 0;                        // slot 1
    virtual int symbolValue(const char* name) = 0;               // slot 2: -1 when unknown
    virtual void setInstance(void* instance) = 0;                // slot 3
    virtual void shutdown() = 0;                                 // slot 4
    virtual void asyncSuspend() = 0;                             // slot 5
    virtual void asyncResume() = 0;                              // slot 6
    virtual void asyncEnd() = 0;                                 // slot 7
    virtual void checkMemory(std::streambuf* output) = 0;        // slot 8
    virtual void execute(ProgramEntry entry, const char* arguments, DebugHost* debugHost) = 0;  // slot 9

protected:
    ~RuntimeInterface() = default;
};

extern "C" RuntimeInterface* runtimeGetRuntime();

// The instance handle given to setInstance.
void* runtimeInstance();
