// Frame timers (CreateTimer): a timer ticks every 1000 / hertz milliseconds and counts its ticks, and a
// wait returns the ticks counted since the last one. Ticks that pass while the program is busy are not
// lost: the next wait returns at once with all of them, which is how a program keeps a fixed update rate.
#pragma once
#include <cstdint>

class Clock;

class FrameTimer {
public:
    // Ticks on clock from now: tick n comes n periods after creation; hertz from 1 to 1000.
    FrameTimer(Clock& clock, int hertz);
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Waits (without pumping messages) until a tick has come since the last wait; the ticks since then.
    // Ticks are reckoned from the clock's time, so a wait sleeps once, to the next tick, and no thread
    // has to keep count.
    int wait();

private:
    Clock& clock_;
    const uint64_t period_;
    const uint64_t start_;
    uint64_t consumed_ = 0;
};
