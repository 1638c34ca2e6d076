/* Function calls: the doubly recursive Fibonacci function. */
#include <stdint.h>
#include "kernel_clock.h"

static int32_t fib(int32_t n) {
    if (n < 2) return n;
    return fib(n - 1) + fib(n - 2);
}

int main(void) {
    volatile int32_t n = 40;
    double start = cpuMilliseconds();
    report(start, fib(n));
    return 0;
}
