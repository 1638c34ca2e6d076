// The virtual clock: where it starts, how waits, polls, vertical blanks and frame timers move it, and its
// calendar.
#include <gtest/gtest.h>

#include <vector>

#include "core/frame_timer.h"
#include "core/virtual_clock.h"

namespace {

constexpr uint64_t ms = 1000;

TEST(VirtualClock, MovesOnlyWhenWaitedOnOrPolled) {
    VirtualClock clock(false);
    EXPECT_EQ(clockMilliseconds(clock), 1000000u);
    EXPECT_EQ(clock.now(), clock.now());
    clock.poll();
    EXPECT_EQ(clock.now(), VirtualClock::startTime + VirtualClock::pollStep);
    clock.waitUntil(VirtualClock::startTime + 100 * ms);
    EXPECT_EQ(clock.now(), VirtualClock::startTime + 100 * ms);
    clock.waitUntil(VirtualClock::startTime);  // the past: no change
    EXPECT_EQ(clock.now(), VirtualClock::startTime + 100 * ms);
}

// Blanks come 60 times a second, on whole microseconds rounded up: a wait always moves to the next one.
TEST(VirtualClock, VerticalBlanksOfASixtyHertzDisplay) {
    VirtualClock clock(false);
    std::vector<uint64_t> blanks;
    for (int i = 0; i < 4; ++i) {
        clock.waitForVerticalBlank(75);  // the screen's rate plays no part
        blanks.push_back(clock.now() - VirtualClock::startTime);
    }
    EXPECT_EQ(blanks, (std::vector<uint64_t>{16667, 33334, 50000, 66667}));
    clock.waitUntil(clock.now() + 1);
    clock.waitForVerticalBlank(0);
    EXPECT_EQ(clock.now() - VirtualClock::startTime, 83334u);
}

// Ticks that pass while the program is busy are all counted by the next wait, which then returns at once;
// a wait with none pending moves the clock to the next tick.
TEST(VirtualClock, FrameTimerCountsTicksFromItsStart) {
    VirtualClock clock(false);
    clock.waitUntil(clock.now() + 7 * ms);
    auto timer = clock.createTimer(50);  // every 20 ms from here
    uint64_t created = clock.now();
    clock.waitUntil(created + 100 * ms);
    EXPECT_EQ(timer->wait(), 5);
    EXPECT_EQ(clock.now(), created + 100 * ms);
    EXPECT_EQ(timer->wait(), 1);
    EXPECT_EQ(clock.now(), created + 120 * ms);
    clock.waitUntil(created + 135 * ms);
    EXPECT_EQ(timer->wait(), 1);
    EXPECT_EQ(clock.now(), created + 140 * ms);

    auto frameTimer = clock.createTimer(75);  // 1000 / 75 = 13 ms, as the integer division gives
    uint64_t start = clock.now();
    EXPECT_EQ(frameTimer->wait(), 1);
    EXPECT_EQ(clock.now(), start + 13 * ms);
}

TEST(VirtualClock, TellsItsFollowerEachMove) {
    VirtualClock clock(false);
    std::vector<uint64_t> seen;
    clock.setFollower([](uint64_t now, void* user) { static_cast<std::vector<uint64_t>*>(user)->push_back(now); }, &seen);
    clock.poll();
    clock.waitUntil(VirtualClock::startTime + 5 * ms);
    clock.waitUntil(VirtualClock::startTime);  // no move, nothing told
    clock.setFollower(nullptr, nullptr);
    clock.poll();
    EXPECT_EQ(seen, (std::vector<uint64_t>{VirtualClock::startTime + VirtualClock::pollStep, VirtualClock::startTime + 5 * ms}));
}

TEST(VirtualClock, CalendarStartsOnTheFirstOfJanuary2000) {
    VirtualClock clock(false);
    clock.waitUntil(clock.now() + (3600 + 61) * 1000 * ms);
    std::tm date = clock.calendar();
    EXPECT_EQ(date.tm_year, 100);
    EXPECT_EQ(date.tm_mon, 0);
    EXPECT_EQ(date.tm_mday, 1);
    EXPECT_EQ(date.tm_hour, 1);
    EXPECT_EQ(date.tm_min, 1);
    EXPECT_EQ(date.tm_sec, 1);
}

}  // namespace
