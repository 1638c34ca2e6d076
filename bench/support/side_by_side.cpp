/*
 * Measures code in the calling thread's CPU time. repeatsFor first sizes each batch, then the
 * batches take turns in rounds, and the median time of one run of each is returned.
 */
#include "support/side_by_side.h"

#include <time.h>

#include <algorithm>

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

namespace {

// How many runs of the batch make a round: doubled until they take the round's length (after one warm-up).
int repeatsFor(const std::function<void()>& batch, double roundSeconds) {
    batch();
    int repeats = 1;
    for (;;) {
        double start = threadCpuSeconds();
        for (int i = 0; i < repeats; ++i) batch();
        // The cap of 2^24 repeats ends the doubling for a batch too quick to fill a round.
        if (threadCpuSeconds() - start >= roundSeconds || repeats >= (1 << 24)) return repeats;
        repeats *= 2;
    }
}

}  // namespace

std::vector<double> sideBySide(const std::vector<std::function<void()>>& batches, int rounds, double roundSeconds) {
    std::vector<int> repeats;
    for (const auto& batch : batches) repeats.push_back(repeatsFor(batch, roundSeconds));
    std::vector<std::vector<double>> times(batches.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < batches.size(); ++i) {
            double start = threadCpuSeconds();
            for (int r = 0; r < repeats[i]; ++r) batches[i]();
            // Time per round divided by the repeats, in nanoseconds: 0.004 s over 4096 repeats
            // gives about 977 ns per run.
            times[i].push_back((threadCpuSeconds() - start) * 1e9 / repeats[i]);
        }
    std::vector<double> medians;
    for (auto& t : times) medians.push_back(median(t));
    return medians;
}
