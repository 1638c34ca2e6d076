// Memory banks and CallDLL. Every access is checked against the live banks and their sizes: debug mode
// reports a stale handle or an access outside the bank, and otherwise the access does nothing (reads give
// 0), so no offset or handle from a program can reach memory outside a bank.
#include <cstring>
#include <string>

#include "core/handle_argument.h"
#include "core/rt_string.h"
#include "io/bank.h"
#include "io/bank_commands.h"
#include "io/byte_layout.h"
#include "io/library_call.h"
#include "io/stream_argument.h"
#include "startup/runtime_error.h"

namespace {

HandleTable<Bank> bankTable;

Bank* bankArgument(int handle) { return handleArgument(bankTable, handle, "vnBank does not exist"); }

// The start of count bytes at offset in bank, or null when they do not all lie inside it.
uint8_t* bankBytes(Bank* bank, int offset, int count) {
    if (!bank) return nullptr;
    if (bankHolds(*bank, offset, count)) return bank->data + offset;
    if (debugMode) raiseRuntimeError("Offset out of range");
    return nullptr;
}

uint8_t* bankBytes(int handle, int offset, int count) { return bankBytes(bankArgument(handle), offset, count); }

// A bank for CallDLL: 0 is no bank.
Bank* optionalBank(int handle) { return handle ? bankArgument(handle) : nullptr; }

int32_t addressOf(const Bank* bank) {
    return bank ? static_cast<int32_t>(reinterpret_cast<uintptr_t>(bank->data)) : 0;
}

}  // namespace

int CreateBank(int size) {
    Bank* bank = createBank(size);
    if (!bank) return 0;
    bankTable.add(bank);
    return toHandle(bank);
}

void FreeBank(int bank) {
    if (Bank* live = bankTable.find(bank)) {
        bankTable.remove(live);
        destroyBank(live);
    }
}

int BankSize(int bank) {
    Bank* live = bankArgument(bank);
    return live ? live->size : 0;
}

void ResizeBank(int bank, int size) {
    if (Bank* live = bankArgument(bank)) resizeBank(*live, size);
}

// Overlapping ranges, also within one bank, copy as if through a separate buffer.
void CopyBank(int srcBank, int srcOffset, int destBank, int destOffset, int count) {
    Bank* source = bankArgument(srcBank);
    Bank* destination = bankArgument(destBank);
    uint8_t* from = bankBytes(source, srcOffset, count);
    uint8_t* to = bankBytes(destination, destOffset, count);
    if (from && to && count > 0) std::memmove(to, from, static_cast<size_t>(count));
}

int PeekByte(int bank, int offset) {
    const uint8_t* bytes = bankBytes(bank, offset, 1);
    return bytes ? loadByte(bytes) : 0;
}

int PeekShort(int bank, int offset) {
    const uint8_t* bytes = bankBytes(bank, offset, 2);
    return bytes ? loadShort(bytes) : 0;
}

int PeekInt(int bank, int offset) {
    const uint8_t* bytes = bankBytes(bank, offset, 4);
    return bytes ? loadInt(bytes) : 0;
}

float PeekFloat(int bank, int offset) {
    const uint8_t* bytes = bankBytes(bank, offset, 4);
    return bytes ? loadFloat(bytes) : 0.0f;
}

void PokeByte(int bank, int offset, int value) {
    if (uint8_t* bytes = bankBytes(bank, offset, 1)) storeByte(bytes, value);
}

void PokeShort(int bank, int offset, int value) {
    if (uint8_t* bytes = bankBytes(bank, offset, 2)) storeShort(bytes, value);
}

void PokeInt(int bank, int offset, int value) {
    if (uint8_t* bytes = bankBytes(bank, offset, 4)) storeInt(bytes, value);
}

void PokeFloat(int bank, int offset, float value) {
    if (uint8_t* bytes = bankBytes(bank, offset, 4)) storeFloat(bytes, value);
}

int ReadBytes(int bank, int file, int offset, int count) {
    uint8_t* bytes = bankBytes(bank, offset, count);
    Stream* stream = bytes ? streamArgument(file) : nullptr;
    return stream ? stream->read(bytes, count) : 0;
}

int WriteBytes(int bank, int file, int offset, int count) {
    uint8_t* bytes = bankBytes(bank, offset, count);
    Stream* stream = bytes ? streamArgument(file) : nullptr;
    return stream ? stream->write(bytes, count) : 0;
}

// The function gets the address and size of each bank's bytes (0 and 0 for no bank) and may write into
// the out bank; its int result is the result. A library or function that cannot be found gives 0.
int CallDLL(RtString* dllName, RtString* funcName, int inBank, int outBank) {
    Bank* in = optionalBank(inBank);
    Bank* out = optionalBank(outBank);
    std::string library = takeString(dllName);
    void* function = findLibraryFunction(library, takeString(funcName));
    if (!function) return 0;
    return callWithFourArguments(function, addressOf(in), in ? in->size : 0, addressOf(out), out ? out->size : 0);
}

// Loaded libraries go too: nothing can call into them once the banks are gone.
void stopBanks() {
    while (Bank* bank = bankTable.first()) FreeBank(toHandle(bank));
    unloadLibraries();
}
