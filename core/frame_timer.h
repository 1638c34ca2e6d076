// A frame timer: a thread of its own ticks every 1000 / hertz milliseconds, counting the ticks and waking
// the program's wait like an auto-reset event, so that ticks that pass while the program is busy are
// counted by its next wait, which then returns at once.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class FrameTimer {
public:
    // Starts ticking; hertz from 1 to 1000.
    explicit FrameTimer(int hertz);
    // Stops the thread before the timer's memory goes.
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // Blocks (without pumping messages) until a tick has been signalled since the last wait; returns the
    // ticks counted since then.
    int wait();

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
