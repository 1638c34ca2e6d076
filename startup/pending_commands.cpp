// Entry points for commands whose subsystem is not built yet: each raises "<name> is not implemented".
// Compiled code calls them without arguments it can rely on, so each needs an address of its own that
// knows its name; a fixed pool of generated functions is handed out by name.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "startup/library_module.h"
#include "startup/runtime_error.h"
#include "startup/signature.h"

namespace {

constexpr size_t poolSize = 400;  // above the number of names the runtime registers
const char* pendingNames[poolSize];
size_t pendingCount = 0;

[[noreturn]] void raiseNotImplemented(size_t slot) {
    static std::string text;
    text = commandName(pendingNames[slot]) + " is not implemented";
    raiseRuntimeError(text.c_str());
}

template <size_t Slot>
void pendingCommand() {
    raiseNotImplemented(Slot);
}

template <size_t... Slots>
constexpr std::array<void (*)(), sizeof...(Slots)> makePool(std::index_sequence<Slots...>) {
    return {&pendingCommand<Slots>...};
}

const auto pool = makePool(std::make_index_sequence<poolSize>{});

const void* pendingEntry(const char* name) {
    for (size_t i = 0; i < pendingCount; ++i)
        if (std::strcmp(pendingNames[i], name) == 0) return entry(pool[i]);
    if (pendingCount == poolSize) std::abort();  // the pool is sized above every registered name
    pendingNames[pendingCount] = name;
    return entry(pool[pendingCount++]);
}

}  // namespace

void registerCommands(RegisterSymbol reg, const CommandEntry* table, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const void* address = table[i].address ? table[i].address : pendingEntry(table[i].name);
        reg(table[i].name, static_cast<int32_t>(reinterpret_cast<intptr_t>(address)));
    }
}
