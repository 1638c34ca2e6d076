#include "core/virtual_clock.h"

#include "core/frame_timer.h"
#include "core/real_clock.h"

namespace {

// Held to the wall clock, the virtual clock sleeps once it is this far ahead of it...
constexpr uint64_t leadBeforeSleeping = 1000;
// ...and a wall clock this far ahead (a long computation, a suspended program) is not raced after: the
// virtual clock takes up the pace again from where it is.
constexpr uint64_t lagForgiven = 200000;

// A frame timer whose ticks are reckoned from the virtual time: tick n comes n periods after creation.
class VirtualFrameTimer final : public FrameTimer {
public:
    VirtualFrameTimer(Clock& clock, int hertz)
        : clock_(clock), period_(static_cast<uint64_t>(1000 / hertz) * 1000), start_(clock.now()) {}

    int wait() override {
        uint64_t ticks = (clock_.now() - start_) / period_;
        if (ticks == consumed_) {
            ticks = consumed_ + 1;
            clock_.waitUntil(start_ + ticks * period_);
        }
        int count = static_cast<int>(ticks - consumed_);
        consumed_ = ticks;
        return count;
    }

private:
    Clock& clock_;
    const uint64_t period_;
    const uint64_t start_;
    uint64_t consumed_ = 0;
};

}  // namespace

VirtualClock::VirtualClock(bool keepWallPace) : keepWallPace_(keepWallPace), wallAnchor_(monotonicMicroseconds()) {}

void VirtualClock::moveTo(uint64_t time) {
    if (time <= now_) return;
    now_ = time;
    if (follower_) follower_(now_, followerUser_);
    if (keepWallPace_) keepPace();
}

void VirtualClock::keepPace() {
    uint64_t due = wallAnchor_ + (now_ - virtualAnchor_);
    uint64_t wall = monotonicMicroseconds();
    if (due > wall + leadBeforeSleeping) {
        sleepUntilMonotonic(due);
    } else if (wall > due + lagForgiven) {
        wallAnchor_ = wall;
        virtualAnchor_ = now_;
    }
}

// Blank n comes at n / displayHertz seconds.
void VirtualClock::waitForVerticalBlank(int) {
    uint64_t blank = now_ * displayHertz / 1000000 + 1;
    moveTo((blank * 1000000 + displayHertz - 1) / displayHertz);
}

std::unique_ptr<FrameTimer> VirtualClock::createTimer(int hertz) { return std::make_unique<VirtualFrameTimer>(*this, hertz); }

std::tm VirtualClock::calendar() const {
    std::time_t seconds = startDate + static_cast<std::time_t>((now_ - startTime) / 1000000);
    std::tm date{};
    gmtime_r(&seconds, &date);
    return date;
}

void VirtualClock::setFollower(Follower follower, void* user) {
    follower_ = follower;
    followerUser_ = user;
}
