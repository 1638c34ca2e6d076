// Whether the tests were built with AddressSanitizer. A few tests cannot run there and skip themselves:
// those that ask for gigabytes or cap the address space on purpose (the sanitizer's shadow memory and
// allocator need that address space for themselves), those that damage the heap on purpose (which the
// sanitizer reports, as it should), and those that run a program where there is no /proc, without which
// the sanitizer runtime cannot start.
#pragma once

inline bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

constexpr const char* hugeRequestSkip = "asks for more memory than the address sanitizer can give";
constexpr const char* heapDamageSkip = "damages the heap on purpose, which the address sanitizer reports";
constexpr const char* noProcSkip = "runs where there is no /proc, which the address sanitizer needs";
