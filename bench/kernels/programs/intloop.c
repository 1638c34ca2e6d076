/* Integer arithmetic in a counted loop: shifts, bit operations and a remainder by a constant, wrapping at
   32 bits. */
#include <stdint.h>
#include "kernel_clock.h"

int main(void) {
    volatile int32_t n = 150000000;
    double start = cpuMilliseconds();
    uint32_t s = 0;
    for (int32_t i = 1; i <= n; i++) s += (uint32_t)(((i ^ (i >> 3)) & 1023) - i % 7);
    report(start, (int32_t)s);
    return 0;
}
