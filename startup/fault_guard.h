// While a FaultGuard lives, a processor fault on the thread that created it (a bad memory access, an
// illegal instruction, an integer division by zero, a stack overflow) ends the current run step with a
// runtime error instead of killing the process, and so does an allocation that fails on that thread
// ("Out of memory"): an exception could not cross the program's frames.
//
// That holds for faults in the linked program's own code, which leave the runtime as sound as any runtime
// error does. A fault anywhere else (inside a command, or a library one calls) may have left a lock held
// or the heap broken, and the usual end, which frees everything, could then wait forever: the process
// reports such a fault without allocating and leaves at once with status 1, tearing nothing down.
#pragma once
#include <csignal>
#include <cstddef>
#include <new>

class DebugHost;

class FaultGuard {
public:
    // outsideHost is the run's debugging host when it is not the default one: it is told of a fault that
    // ends the process; with the default host the text goes to standard error (a message box needs the
    // heap the fault may have broken).
    explicit FaultGuard(DebugHost* outsideHost);
    ~FaultGuard();
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    // The value sigsetjmp returns in the run step when a fault jumped there.
    static constexpr int faultJump = 2;

    // The linked program's code, where faults are the program's own: the linker sets it, and forgets it
    // when that code is released.
    static void setProgramCode(const void* code, size_t size);
    static void forgetProgramCode(const void* code);

private:
    struct sigaction previous_[4];
    stack_t previousStack_;
    std::new_handler previousNewHandler_;
};
