// The host's set of frame timers.
#include "core/clock.h"
#include "core/frame_timer.h"
#include "host/host_runtime.h"

FrameTimer* HostRuntime::createTimer(int hertz) {
    // The clock hands over ownership; the table holds the timer until freeTimer.
    FrameTimer* timer = runClock().createTimer(hertz).release();
    timers_.add(timer);
    return timer;
}

FrameTimer* HostRuntime::findTimer(int handle) const { return timers_.find(handle); }

void HostRuntime::freeTimer(FrameTimer* timer) {
    // Only a timer in the table is deleted, so a foreign or already freed pointer is left alone.
    if (timers_.remove(timer)) delete timer;
}

void HostRuntime::freeAllTimers() {
    while (FrameTimer* timer = timers_.first()) freeTimer(timer);
}
