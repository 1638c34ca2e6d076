/* Timing for the C kernels: CPU time of the process, the clock the other sides use too. */
#pragma once
#include <stdio.h>
#include <time.h>

static double cpuMilliseconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The line every side prints: CPU milliseconds of the work, then its checksum. */
static void report(double startMs, long long checksum) {
    printf("%.3f %lld\n", cpuMilliseconds() - startMs, checksum);
}
