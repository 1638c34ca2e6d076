// What every library module provides: a table of the commands it registers, a link function that hands
// them to the registry, a creation function (true on success) and a destruction function that frees every
// object the module still holds.
#pragma once
#include <cstddef>
#include <cstdint>

// The registration callback: name is static text owned by the module, value an entry address or the
// address of a data record, as seen by 32-bit compiled code.
using RegisterSymbol = void (*)(const char* name, int32_t value);

struct CommandEntry {
    const char* name;     // a signature ("%KeyDown%key") or an internal name ("_vnStrLoad")
    const void* address;  // entry point or data record; notBuilt while the command does not exist yet
};

// A command whose subsystem is not built yet links all the same and raises "<name> is not implemented".
constexpr const void* notBuilt = nullptr;

template <class Function>
const void* entry(Function* function) {
    return reinterpret_cast<const void*>(function);
}

void registerCommands(RegisterSymbol reg, const CommandEntry* table, size_t count);

template <size_t N>
void registerCommands(RegisterSymbol reg, const CommandEntry (&table)[N]) {
    registerCommands(reg, table, N);
}

// Every module's three functions, in link order.
#define VN_DECLARE_MODULE(name)          \
    void name##_link(RegisterSymbol reg); \
    bool name##_create();                 \
    void name##_destroy();

VN_DECLARE_MODULE(basic)
VN_DECLARE_MODULE(math)
VN_DECLARE_MODULE(string)
VN_DECLARE_MODULE(stream)
VN_DECLARE_MODULE(sockets)
VN_DECLARE_MODULE(filesystem)
VN_DECLARE_MODULE(bank)
VN_DECLARE_MODULE(graphics)
VN_DECLARE_MODULE(input)
VN_DECLARE_MODULE(audio)
VN_DECLARE_MODULE(multiplay)
VN_DECLARE_MODULE(vorn3d)

#undef VN_DECLARE_MODULE

// The runtime's own commands and debugging hooks, registered before every module.
void runtime_link(RegisterSymbol reg);
