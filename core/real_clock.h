// The real clock: the system's monotonic clock, counting from its start-up; waits sleep.
#pragma once
#include "core/clock.h"

class RealClock final : public Clock {
public:
    uint64_t now() const override;
    void poll() override {}
    void waitUntil(uint64_t time) override;
    void waitForVerticalBlank(int screenHertz) override;
    std::tm calendar() const override;
    bool isVirtual() const override { return false; }
    bool keepsWallPace() const override { return false; }
    void setFollower(Follower, void*) override {}
};

// Microseconds of the system's monotonic clock (the wall clock that virtual clocks keep pace with).
uint64_t monotonicMicroseconds();
// Sleeps until the monotonic clock reads time.
void sleepUntilMonotonic(uint64_t time);
