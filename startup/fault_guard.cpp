/*
 * Turns processor faults and failed allocations on one thread into runtime errors while a
 * FaultGuard object lives. The constructor records the thread and installs an alternate signal
 * stack, one handler for the four signals and a new-handler, saving each previous setting for the
 * destructor to restore. The handler reads the faulting instruction from the signal context. If
 * the instruction lies in the code range the linker registered, the handler stores the text and
 * place in the current run context and jumps back to the run step's sigsetjmp. Anywhere else it
 * reports the fault and the process exits.
 */
#include "startup/fault_guard.h"

#include <pthread.h>
#include <sys/ucontext.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/debug_host.h"
#include "host/host_runtime.h"
#include "startup/error_place.h"
#include "startup/runtime_error.h"

namespace {

const int guardedSignals[4] = {SIGSEGV, SIGILL, SIGFPE, SIGBUS};
pthread_t guardedThread;
DebugHost* outsideDebugHost = nullptr;
uintptr_t programCodeStart = 0;
size_t programCodeSize = 0;

// A stack overflow faults on the guard page just below the stack pointer; the handler runs on its own stack.
alignas(16) char alternateStack[64 * 1024];

// A segmentation fault counts as a stack overflow when its address lies at most 64 KiB below the
// stack pointer or 4 KiB above it; with ESP at 0x100000, addresses 0xF0000 through 0x101000
// qualify.
bool nearStackPointer(const siginfo_t* info, const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    uintptr_t sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_ESP]);
    uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    return address + 64 * 1024 >= sp && address <= sp + 4096;
}

const char* faultText(int signal, const siginfo_t* info, const void* context) {
    switch (signal) {
    case SIGSEGV: return nearStackPointer(info, context) ? "Stack overflow!" : "Memory access violation";
    case SIGILL: return "Illegal instruction";
    case SIGFPE: return info->si_code == FPE_INTDIV ? "Integer divide by zero" : "Unknown runtime exception";
    default: return "Unknown runtime exception";
    }
}

// Unsigned subtraction wraps for an instruction below the start, so one comparison checks both
// ends; once the code is forgotten (size 0) no instruction is inside.
bool inProgramCode(const void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    uintptr_t instruction = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
    return instruction - programCodeStart < programCodeSize;
}

// Only system calls from here on: the fault may have happened inside the allocator or another lock.
[[noreturn]] void endAfterFault(const char* text) {
    if (host::debugHost) {  // cleared once the run is ending and shows nothing more
        if (outsideDebugHost) {
            outsideDebugHost->message(text, true);
        } else {
            (void)!write(STDERR_FILENO, text, std::strlen(text));
            (void)!write(STDERR_FILENO, "\n", 1);
        }
    }
    _exit(1);  // a failed run, as after any runtime error
}

// SA_NODEFER keeps this signal unblocked while the handler runs, so leaving by siglongjmp does not
// leave the signal masked for the next fault.
void onFault(int signal, siginfo_t* info, void* context) {
    RunContext* run = currentRunContext();
    if (!run || !pthread_equal(pthread_self(), guardedThread)) {
        // Not the program's fault: let it take its default course when the instruction repeats.
        ::signal(signal, SIG_DFL);
        return;
    }
    const char* text = faultText(signal, info, context);
    if (!inProgramCode(context)) endAfterFault(text);
    run->text = text;
    notePlaceOfFault(*static_cast<const ucontext_t*>(context));
    // The run step tells a fault from its other sigsetjmp returns by faultJump; the run context's
    // jump buffer must still belong to a live frame.
    siglongjmp(run->jump, FaultGuard::faultJump);
}

void onAllocationFailure() {
    // Only the guarded thread with a run in progress turns the failure into a runtime error; other
    // threads get std::bad_alloc, as new throws without a handler.
    if (currentRunContext() && pthread_equal(pthread_self(), guardedThread)) raiseRuntimeError("Out of memory");
    throw std::bad_alloc();
}

}  // namespace

FaultGuard::FaultGuard(DebugHost* outsideHost) {
    guardedThread = pthread_self();
    outsideDebugHost = outsideHost;
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    // SA_ONSTACK below relies on this stack: after a stack overflow the thread's own stack has no
    // room left for the handler.
    sigaltstack(&stack, &previousStack_);
    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    // Each previous action is kept in the matching slot of previous_, for the destructor to put
    // back.
    for (int i = 0; i < 4; ++i) sigaction(guardedSignals[i], &action, &previous_[i]);
    previousNewHandler_ = std::set_new_handler(onAllocationFailure);
}

FaultGuard::~FaultGuard() {
    std::set_new_handler(previousNewHandler_);
    for (int i = 0; i < 4; ++i) sigaction(guardedSignals[i], &previous_[i], nullptr);
    sigaltstack(&previousStack_, nullptr);
}

void FaultGuard::setProgramCode(const void* code, size_t size) {
    programCodeStart = reinterpret_cast<uintptr_t>(code);
    programCodeSize = size;
}

void FaultGuard::forgetProgramCode(const void* code) {
    // Only the block that was registered clears the range, so releasing some other block leaves
    // the current program's range in place.
    if (reinterpret_cast<uintptr_t>(code) == programCodeStart) setProgramCode(nullptr, 0);
}
