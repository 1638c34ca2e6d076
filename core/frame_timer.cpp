/*
 * Derives every tick from the clock's time since creation, so wait only compares the elapsed ticks
 * with those already returned.
 */
#include "core/frame_timer.h"

#include "core/clock.h"

// 60 hertz gives a period of 16 ms, because 1000 / 60 truncates.
FrameTimer::FrameTimer(Clock& clock, int hertz)
    : clock_(clock), period_(static_cast<uint64_t>(1000 / hertz) * 1000), start_(clock.now()) {}

int FrameTimer::wait() {
    uint64_t ticks = (clock_.now() - start_) / period_;
    // When no new tick has come, the timer sleeps to the next tick and returns 1.
    if (ticks == consumed_) {
        ticks = consumed_ + 1;
        clock_.waitUntil(start_ + ticks * period_);
    }
    int count = static_cast<int>(ticks - consumed_);
    consumed_ = ticks;
    return count;
}

std::unique_ptr<FrameTimer> Clock::createTimer(int hertz) { return std::make_unique<FrameTimer>(*this, hertz); }
