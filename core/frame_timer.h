// Frame timers (CreateTimer): a timer ticks every 1000 / hertz milliseconds and counts its ticks, and a
// wait returns the ticks counted since the last one. Ticks that pass while the program is busy are not
// lost: the next wait returns at once with all of them, which is how a program keeps a fixed update rate.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class FrameTimer {
public:
    virtual ~FrameTimer() = default;
    // Waits (without pumping messages) until a tick has come since the last wait; the ticks since then.
    virtual int wait() = 0;
};

// A timer on the real clock: a thread of its own ticks and wakes the program's wait like an auto-reset
// event.
class RealFrameTimer final : public FrameTimer {
public:
    // Starts ticking; hertz from 1 to 1000.
    explicit RealFrameTimer(int hertz);
    // Stops the thread before the timer's memory goes.
    ~RealFrameTimer() override;
    RealFrameTimer(const RealFrameTimer&) = delete;
    RealFrameTimer& operator=(const RealFrameTimer&) = delete;

    int wait() override;

private:
    void tick();

    const std::chrono::milliseconds period_;
    uint32_t consumed_ = 0;  // ticks at the last return of wait, read by the waiting thread only

    std::mutex mutex_;  // guards the tick count and the event
    uint32_t ticks_ = 0;
    std::condition_variable eventSignalled_;
    std::condition_variable stopRequested_;
    bool eventSet_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
