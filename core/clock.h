// The time every waiting and timing command goes by. One clock serves the whole run and is chosen before
// the program starts: the real clock, or a virtual one on which time moves only when the program waits
// (and by a small step when it polls), so that a run is the same every time and goes as fast as the
// processor allows. Times are microseconds on the clock's own time line.
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>

class FrameTimer;

class Clock {
public:
    // Called with the new time each time a virtual clock moves on; the real clock never calls it.
    using Follower = void (*)(uint64_t now, void* user);

    virtual ~Clock() = default;

    virtual uint64_t now() const = 0;
    // A look at the time or at input that does not wait: the virtual clock moves on by its polling step,
    // so that a loop that would end in real time ends here too.
    virtual void poll() = 0;
    // Returns once now() has reached time (at once when it has already).
    virtual void waitUntil(uint64_t time) = 0;
    // Returns at the next vertical blank: of a screen refreshing screenHertz times a second, or of the
    // virtual clock's own display.
    virtual void waitForVerticalBlank(int screenHertz) = 0;
    // A timer ticking every 1000 / hertz milliseconds (hertz from 1 to 1000) on this clock.
    std::unique_ptr<FrameTimer> createTimer(int hertz);
    // The calendar date and time for the date and time commands.
    virtual std::tm calendar() const = 0;

    virtual bool isVirtual() const = 0;
    // A virtual clock held to the pace of the wall clock, so that a person can play while the program sees
    // virtual times.
    virtual bool keepsWallPace() const = 0;
    // At most one follower; null stops following.
    virtual void setFollower(Follower follower, void* user) = 0;
};

// The clock of the run: the real clock unless another one was put in its place.
Clock& runClock();
// Puts a clock in place for the runs that follow; null goes back to the real clock.
void useClock(std::unique_ptr<Clock> clock);

// The program's millisecond count (MilliSecs): the clock's time in whole milliseconds, wrapping at 2^32.
inline uint32_t clockMilliseconds(const Clock& clock) { return static_cast<uint32_t>(clock.now() / 1000); }
