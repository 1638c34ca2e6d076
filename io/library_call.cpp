#include "io/library_call.h"

#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include <map>

#include "core/program_path.h"

namespace {

struct LoadedLibrary {
    void* handle;
    std::map<std::string, void*> functions;
};

std::map<std::string, LoadedLibrary> libraries;

void* loadOne(const std::string& name) {
    std::string path = resolveProgramPath(name);
    struct stat64 status;
    if (stat64(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        if (path.find('/') == std::string::npos) path = "./" + path;  // a bare name would not look here
        return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* loadLibrary(const std::string& name) {
    if (name.empty()) return nullptr;  // the system would hand back the running program itself
    if (void* handle = loadOne(name)) return handle;
    constexpr size_t suffix = 4;
    if (name.size() > suffix && strcasecmp(name.c_str() + name.size() - suffix, ".dll") == 0) {
        return loadOne(name.substr(0, name.size() - suffix) + ".so");
    }
    return nullptr;
}

}  // namespace

void* findLibraryFunction(const std::string& library, const std::string& function) {
    auto cached = libraries.find(library);
    if (cached == libraries.end()) {
        void* handle = loadLibrary(library);
        if (!handle) return nullptr;
        cached = libraries.emplace(library, LoadedLibrary{handle, {}}).first;
    }
    auto& functions = cached->second.functions;
    auto found = functions.find(function);
    if (found != functions.end()) return found->second;
    void* address = dlsym(cached->second.handle, function.c_str());
    if (address) functions.emplace(function, address);
    return address;
}

void unloadLibraries() {
    for (auto& library : libraries) dlclose(library.second.handle);
    libraries.clear();
}

// The frame pointer keeps the caller's stack pointer across the call; the stack is aligned to 16 bytes at
// the call, as code built for this system expects.
asm(R"(
    .pushsection .text
    .globl callWithFourArguments
    .type callWithFourArguments, @function
callWithFourArguments:
    pushl %ebp
    movl %esp, %ebp
    andl $-16, %esp
    pushl 24(%ebp)
    pushl 20(%ebp)
    pushl 16(%ebp)
    pushl 12(%ebp)
    call *8(%ebp)
    movl %ebp, %esp
    popl %ebp
    ret
    .size callWithFourArguments, . - callWithFourArguments
    .popsection
)");
