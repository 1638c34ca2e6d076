#include "core/virtual_clock.h"

#include "core/real_clock.h"

namespace {

// Held to the wall clock, the virtual clock sleeps once it is this far ahead of it...
constexpr uint64_t leadBeforeSleeping = 1000;
// ...and a wall clock this far ahead (a long computation, a suspended program) is not raced after: the
// virtual clock takes up the pace again from where it is.
constexpr uint64_t lagForgiven = 200000;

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
