/*
 * RealClock reads the system monotonic clock in microseconds and waits by sleeping until an
 * absolute reading of it. The calendar comes from the local wall time instead, so it is separate
 * from that count.
 */
#include "core/real_clock.h"

#include <cerrno>
#include <cmath>

uint64_t monotonicMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

void sleepUntilMonotonic(uint64_t time) {
    timespec until{static_cast<time_t>(time / 1000000), static_cast<long>(time % 1000000) * 1000};
    // The deadline is absolute, so a sleep cut short by a signal resumes toward the same reading
    // without drift.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

uint64_t RealClock::now() const { return monotonicMicroseconds(); }

void RealClock::waitUntil(uint64_t time) {
    if (time > now()) sleepUntilMonotonic(time);
}

// The next tick of a clock running at the screen's refresh rate.
void RealClock::waitForVerticalBlank(int screenHertz) {
    double period = 1e6 / (screenHertz > 0 ? screenHertz : 60);
    double current = static_cast<double>(now());
    // At 60 Hz the period is 16666.67 µs; at 40000 µs floor gives 2, so the wait ends at 3
    // periods, 50000 µs.
    waitUntil(static_cast<uint64_t>((std::floor(current / period) + 1) * period));
}

std::tm RealClock::calendar() const {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}
