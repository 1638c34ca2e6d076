#include "core/frame_timer.h"

RealFrameTimer::RealFrameTimer(int hertz) : period_(1000 / hertz), thread_([this] { tick(); }) {}

RealFrameTimer::~RealFrameTimer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_one();
    thread_.join();
}

void RealFrameTimer::tick() {
    // Deadlines follow the start time in whole periods, so the rate does not drift with scheduling delays.
    auto deadline = std::chrono::steady_clock::now() + period_;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopRequested_.wait_until(lock, deadline, [this] { return stopping_; })) {
        ++ticks_;
        eventSet_ = true;
        eventSignalled_.notify_one();
        deadline += period_;
    }
}

int RealFrameTimer::wait() {
    uint32_t ticks;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // In slices of a second, as the event is waited for.
        while (!eventSignalled_.wait_for(lock, std::chrono::seconds(1), [this] { return eventSet_; })) {
        }
        eventSet_ = false;
        ticks = ticks_;
    }
    int count = static_cast<int>(ticks - consumed_);
    consumed_ = ticks;
    return count;
}
