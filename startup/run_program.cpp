/*
 * Runs one compiled program. executeProgram reads the run settings, then sets up fault handling,
 * stop signals, the floating-point state and the host. runProgram then creates the library
 * modules, and runEntry calls the entry inside a run context that a runtime error or a fault can
 * jump back to. Everything is taken down in reverse, and finally a stopped process is ended.
 */
#include "startup/run_program.h"

#include <cstdlib>

#include "host/debug_host.h"
#include "host/host_runtime.h"
#include "host/message_box.h"
#include "startup/fault_guard.h"
#include "startup/fpu_state.h"
#include "startup/library_modules.h"
#include "startup/run_settings.h"
#include "startup/runtime_error.h"
#include "startup/stop_signals.h"

namespace {

constexpr int badSettingStatus = 2;
bool runFailed = false;

std::string trimSpaces(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Calls the entry inside a run context. Kept out of line and free of objects with destructors, since a
// vnEx or a fault jumps back into this frame.
__attribute__((noinline)) void runEntry(HostRuntime& host, ProgramEntry entry) {
    RunContext context;
    enterRunContext(context);
    // Saving the signal mask (argument 1) lets a jump out of a fault handler restore it. A nonzero
    // result means the program ended through a jump.
    int jumped = sigsetjmp(context.jump, 1);
    if (jumped == 0) {
        if (!host.pumpMessages()) endProgram();
        entry();
        host.endWithMessage("Program has ended");
    } else {
        FpuRunState::enterRunMode();
        // Only a fault is reported here, using the context's text; a run counts as failed whenever
        // the context carries a text.
        if (jumped == FaultGuard::faultJump) host.runtimeError(context.text);
        runFailed = context.text != nullptr;
    }
    leaveRunContext(context);
}

void runProgram(HostRuntime& host, ProgramEntry entry, bool withDebugHost) {
    debugMode = withDebugHost;
    if (!createLibraryModules()) return;  // "Unable to start program": nothing more is shown
    runEntry(host, entry);
    destroyLibraryModules();
}

}  // namespace

void executeProgram(void* instance, ProgramEntry entry, const std::string& arguments, DebugHost* debugHost) {
    runFailed = false;
    std::string badSetting;
    if (!installRunSettings(badSetting)) {
        showMessageBox("Error", badSetting);
        std::exit(badSettingStatus);
    }
    bool withDebugHost = debugHost != nullptr;
    FaultGuard faults(debugHost);
    StopSignals stopSignals;
    // withDebugHost is taken before the default host is filled in, so a run without a debug host
    // never sets debugMode.
    if (!debugHost) debugHost = &defaultDebugHost();
    FpuRunState fpu;
    HostRuntime* host = HostRuntime::create(instance, trimSpaces(arguments), debugHost);
    if (host) {
        runProgram(*host, entry, withDebugHost);
        debugMode = false;
        HostRuntime::destroy(host);
    }
    removeRunSettings();
    stopSignals.endProcessIfStopped();
}

bool lastRunFailed() { return runFailed; }
