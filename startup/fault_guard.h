// While a FaultGuard lives, a processor fault on the thread that created it (a bad memory access, an
// illegal instruction, an integer division by zero, a stack overflow) ends the current run step with a
// runtime error instead of killing the process, and so does an allocation that fails on that thread
// ("Out of memory"): an exception could not cross the program's frames.
#pragma once
#include <csignal>
#include <new>

class FaultGuard {
public:
    FaultGuard();
    ~FaultGuard();
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    // The value sigsetjmp returns in the run step when a fault jumped there.
    static constexpr int faultJump = 2;

private:
    struct sigaction previous_[4];
    stack_t previousStack_;
    std::new_handler previousNewHandler_;
};
