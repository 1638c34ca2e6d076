// Timing several ways of doing the same work side by side, in CPU time: the rounds alternate between the
// contenders (A B C A B C ...), so that load from other processes falls on all of them alike, and the
// median round of each counts, so that a round hit by a page fault or a migration does not.
#pragma once
#include <functional>
#include <vector>

// CPU time of the calling thread, in seconds.
double threadCpuSeconds();

// Runs each batch repeatedly in alternating rounds and returns, per batch, the median CPU time of one run
// of it in nanoseconds. Each batch is repeated within a round often enough that a round lasts about
// roundSeconds of CPU time.
std::vector<double> sideBySide(const std::vector<std::function<void()>>& batches, int rounds = 15,
                               double roundSeconds = 0.004);

// The median of some values (the upper one of the middle two for an even count).
double median(std::vector<double> values);
