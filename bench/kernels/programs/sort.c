/* Sorting: rounds of filling an array with pseudo-random numbers (xorshift) and sorting it with quicksort. */
#include <stdint.h>
#include "kernel_clock.h"

#define N 200000
static int32_t a[N];

static void quicksort(int32_t lo, int32_t hi) {
    while (lo < hi) {
        int32_t pivot = a[(lo + hi) >> 1];
        int32_t i = lo, j = hi;
        while (i <= j) {
            while (a[i] < pivot) i++;
            while (a[j] > pivot) j--;
            if (i <= j) {
                int32_t t = a[i];
                a[i] = a[j], a[j] = t;
                i++, j--;
            }
        }
        /* The smaller part recursively, the larger one in this loop. */
        if (j - lo < hi - i) {
            quicksort(lo, j);
            lo = i;
        } else {
            quicksort(i, hi);
            hi = j;
        }
    }
}

int main(void) {
    volatile int32_t rounds = 12;
    double start = cpuMilliseconds();
    uint32_t seed = 2463534242u, check = 0;
    for (int32_t round = 1; round <= rounds; round++) {
        for (int32_t k = 0; k < N; k++) {
            seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
            a[k] = (int32_t)(seed >> 1);
        }
        quicksort(0, N - 1);
        for (int32_t k = 0; k < N; k += 1000) check += (uint32_t)a[k];
    }
    report(start, (int32_t)check);
    return 0;
}
