// The library modules in link and creation order, and their creation and destruction as a group.
#pragma once
#include "startup/library_module.h"

struct LibraryModule {
    const char* name;
    void (*link)(RegisterSymbol);
    bool (*create)();
    void (*destroy)();
};

extern const LibraryModule libraryModules[];
extern const size_t libraryModuleCount;

// Runs every link function in registration order: the runtime's own commands first, then each module.
void linkAllModules(RegisterSymbol reg);

// Creates the modules in order, stopping at the first failure; on failure reports
// "Startup Error: <name>_create failed" through the host, destroys the modules created before it and
// returns false.
bool createLibraryModules();

// Destroys every module, in reverse creation order.
void destroyLibraryModules();
