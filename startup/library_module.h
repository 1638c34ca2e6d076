// What every library module provides: a table of the commands it registers, a link function that hands
// them to the registry, a creation function (true on success) and a destruction function that frees every
// object the module still holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "startup/internal_operations.h"
#include "startup/signature.h"

struct RtString;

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

// How a command's signature agrees with its function: the function bears the command's name, the tags stand
// for int ('%'), float ('#') and RtString* ('$'), and a command without a result tag returns void.
enum class SignatureFit { Fits, NotNotation, NameDiffers, ResultDiffers, ParameterDiffers, CountDiffers };

template <class T>
constexpr char typeTag() {
    if constexpr (std::is_same_v<T, void>) return 0;
    if constexpr (std::is_same_v<T, int>) return '%';
    if constexpr (std::is_same_v<T, float>) return '#';
    if constexpr (std::is_same_v<T, RtString*>) return '$';
    return '?';  // no tag passes this type
}

template <class Result, class... Parameters>
constexpr SignatureFit signatureFit(std::string_view signature, std::string_view functionName,
                                    Result (*)(Parameters...)) {
    constexpr char tags[] = {typeTag<Parameters>()..., 0};
    SignatureReader reader(signature);
    char result = reader.result();
    std::string_view name = reader.name();
    if (name.empty()) return SignatureFit::NotNotation;
    if (name != functionName) return SignatureFit::NameDiffers;
    if (result != typeTag<Result>()) return SignatureFit::ResultDiffers;
    size_t count = 0;
    while (!reader.atEnd()) {
        SignatureReader::Parameter parameter;
        if (!reader.parameter(parameter)) return SignatureFit::NotNotation;
        if (count == sizeof...(Parameters)) return SignatureFit::CountDiffers;
        if (parameter.type != tags[count++]) return SignatureFit::ParameterDiffers;
    }
    return count == sizeof...(Parameters) ? SignatureFit::Fits : SignatureFit::CountDiffers;
}

template <SignatureFit fit, class Function>
const void* checkedEntry(Function* function) {
    static_assert(fit != SignatureFit::NotNotation, "command signature does not follow the notation");
    static_assert(fit != SignatureFit::NameDiffers, "command signature's name differs from the function's");
    static_assert(fit != SignatureFit::ResultDiffers,
                  "command signature's result tag differs from the function's return type");
    static_assert(fit != SignatureFit::ParameterDiffers,
                  "command signature's parameter tags differ from the function's parameter types");
    static_assert(fit != SignatureFit::CountDiffers,
                  "command signature's parameter count differs from the function's");
    return entry(function);
}

// A table row for a command: the build fails when the signature does not fit the function.
#define VN_COMMAND(signature, function) \
    CommandEntry { signature, checkedEntry<signatureFit(signature, #function, &function)>(&function) }

// A table row for an internal operation of the shared list, carried out by the function _vn<name>.
#define VN_INTERNAL(name) \
    CommandEntry { internalName(RuntimeOp::name), entry(&_vn##name) }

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
