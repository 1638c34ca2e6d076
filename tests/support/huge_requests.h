// Tests that ask for gigabytes or cap the address space on purpose cannot run under AddressSanitizer, whose
// shadow memory and allocator need that address space for themselves: they skip themselves there.
#pragma once

inline bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

constexpr const char* skipReason = "asks for more memory than the address sanitizer can give";
