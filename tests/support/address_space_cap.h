// Caps the address space of the test process, so that large requests fail at once without touching memory.
#pragma once
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

// While it lives, the process may map only headroom bytes more than it maps now.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(size_t headroom) {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit cap = saved_;
        cap.rlim_cur = mappedBytes() + headroom;
        setrlimit(RLIMIT_AS, &cap);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    static size_t mappedBytes() {
        unsigned long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    }
    rlimit saved_;
};
