// The host's set of frame timers.
#include <algorithm>

#include "core/clock.h"
#include "core/frame_timer.h"
#include "host/host_runtime.h"

FrameTimer* HostRuntime::createTimer(int hertz) {
    timers_.push_back(runClock().createTimer(hertz).release());
    return timers_.back();
}

FrameTimer* HostRuntime::findTimer(int handle) const {
    for (FrameTimer* timer : timers_)
        if (reinterpret_cast<intptr_t>(timer) == handle) return timer;
    return nullptr;
}

void HostRuntime::freeTimer(FrameTimer* timer) {
    auto found = std::find(timers_.begin(), timers_.end(), timer);
    if (found == timers_.end()) return;
    timers_.erase(found);
    delete timer;
}

void HostRuntime::freeAllTimers() {
    for (FrameTimer* timer : timers_) delete timer;
    timers_.clear();
}
