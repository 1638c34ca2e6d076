/* Single-precision arithmetic in a loop: an oscillator stepped with a square root of its energy, whose
   level is smoothed. */
#include <math.h>
#include <stdint.h>
#include "kernel_clock.h"

int main(void) {
    volatile int32_t n = 30000000;
    double start = cpuMilliseconds();
    float x = 1, v = 0, dt = 0.001f, level = 0;
    for (int32_t i = 1; i <= n; i++) {
        v = v - x * 4.0f * dt;
        x = x + v * dt;
        level = level * 0.999f + sqrtf(x * x + v * v * 0.25f);
    }
    report(start, lrintf(level * 1000));
    return 0;
}
