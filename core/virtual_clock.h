// The virtual clock: time moves only when the program waits. It starts at a fixed time; a wait moves it
// straight to the wait's end; a look at the time or at input that does not wait moves it on by a small
// polling step. Held to the wall clock's pace (while a run is recorded) it also sleeps until the wall
// clock has caught up, so a person can play, while the program still sees exactly the times a replay will.
#pragma once
#include "core/clock.h"

class VirtualClock final : public Clock {
public:
    static constexpr uint64_t startTime = 1000000000;  // MilliSecs starts at 1 000 000
    static constexpr uint64_t pollStep = 10;           // microseconds
    static constexpr int displayHertz = 60;            // the virtual display's vertical blanks
    static constexpr std::time_t startDate = 946684800;  // 1 January 2000, 00:00:00 UTC

    explicit VirtualClock(bool keepWallPace);

    uint64_t now() const override { return now_; }
    void poll() override { moveTo(now_ + pollStep); }
    void waitUntil(uint64_t time) override { moveTo(time); }
    void waitForVerticalBlank(int screenHertz) override;
    std::tm calendar() const override;
    bool isVirtual() const override { return true; }
    bool keepsWallPace() const override { return keepWallPace_; }
    void setFollower(Follower follower, void* user) override;

private:
    void moveTo(uint64_t time);
    void keepPace();

    uint64_t now_ = startTime;
    Follower follower_ = nullptr;
    void* followerUser_ = nullptr;
    const bool keepWallPace_;
    // The wall clock's reading when the virtual clock read virtualAnchor_.
    uint64_t wallAnchor_ = 0;
    uint64_t virtualAnchor_ = startTime;
};
