/*
 * Keeps the run's clock: the chosen clock when one is set, otherwise a built-in real clock.
 */
#include "core/clock.h"

#include "core/real_clock.h"

namespace {

RealClock realClock;
std::unique_ptr<Clock> chosenClock;

}  // namespace

Clock& runClock() { return chosenClock ? *chosenClock : realClock; }

void useClock(std::unique_ptr<Clock> clock) { chosenClock = std::move(clock); }
