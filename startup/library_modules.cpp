/*
 * Lists the library modules in one fixed order. Linking and creation use that order and
 * destruction uses it reversed. Creation and destruction run over the whole group.
 */
#include "startup/library_modules.h"

#include <string>

#include "host/host_runtime.h"

// The 3D module of the command set registers nothing and holds nothing.
void vorn3d_link(RegisterSymbol) {}
bool vorn3d_create() { return true; }
void vorn3d_destroy() {}

#define VN_MODULE(name) {#name, name##_link, name##_create, name##_destroy}

const LibraryModule libraryModules[] = {
    VN_MODULE(basic),   VN_MODULE(math),  VN_MODULE(string), VN_MODULE(stream),
    VN_MODULE(sockets), VN_MODULE(filesystem), VN_MODULE(bank), VN_MODULE(graphics),
    VN_MODULE(input),   VN_MODULE(audio), VN_MODULE(multiplay), VN_MODULE(vorn3d),
};
const size_t libraryModuleCount = sizeof libraryModules / sizeof libraryModules[0];

#undef VN_MODULE

void linkAllModules(RegisterSymbol reg) {
    runtime_link(reg);
    for (const LibraryModule& module : libraryModules) module.link(reg);
}

// Destroys the first count modules, last first; count 3 destroys string, then math, then basic.
static void destroyFirst(size_t count) {
    while (count > 0) libraryModules[--count].destroy();
}

bool createLibraryModules() {
    for (size_t i = 0; i < libraryModuleCount; ++i) {
        if (libraryModules[i].create()) continue;
        std::string text = std::string("Startup Error: ") + libraryModules[i].name + "_create failed";
        if (HostRuntime* host = currentHost()) host->endWithMessage(text.c_str());
        // Only the modules before the failed one are destroyed: if graphics (index 7) fails, bank
        // down to basic are, and graphics itself is not.
        destroyFirst(i);
        return false;
    }
    return true;
}

void destroyLibraryModules() { destroyFirst(libraryModuleCount); }
