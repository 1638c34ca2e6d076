/* Array access: the sieve of Eratosthenes over an array of flags, several passes. */
#include <stdint.h>
#include <stdlib.h>
#include "kernel_clock.h"

int main(void) {
    /* volatile keeps the size from being folded into a constant. */
    volatile int32_t size = 4000000;
    int32_t n = size;
    double start = cpuMilliseconds();
    /* n + 1 slots make flags[n] a valid index. */
    int32_t* flags = calloc((size_t)n + 1, sizeof *flags);
    int32_t total = 0;
    for (int32_t pass = 1; pass <= 6; pass++) {
        /* Every pass resets the flags, so each pass finds the same count and total is six times
           it. */
        for (int32_t i = 2; i <= n; i++) flags[i] = 1;
        int32_t count = 0;
        for (int32_t i = 2; i <= n; i++) {
            if (flags[i]) {
                count++;
                for (int32_t j = i + i; j <= n; j += i) flags[j] = 0;
            }
        }
        total += count;
    }
    free(flags);
    report(start, total);
    return 0;
}
