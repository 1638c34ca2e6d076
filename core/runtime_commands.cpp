// Runtime services: program control, timing, environment and the debugging hooks. Registered before every
// module. Commands that wait or hand control to the window check the host afterwards and end the program
// quietly once it is no longer running.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/clock.h"
#include "core/frame_timer.h"
#include "core/handle_table.h"
#include "core/rt_string.h"
#include "core/runtime_commands.h"
#include "core/system_property.h"
#include "host/host_runtime.h"
#include "startup/runtime_error.h"

namespace {

HostRuntime& runningHost() { return *currentHost(); }

void checkHost() {
    if (!runningHost().pumpMessages()) endProgram();
}

}  // namespace

void End() { endProgram(); }

void Stop() {
    if (!host::suspended) runningHost().requestSuspend();
    checkHost();  // blocks while the program stays suspended
}

void AppTitle(RtString* title, RtString* closePrompt) {
    std::string titleText = takeString(title);
    runningHost().setTitle(titleText, takeString(closePrompt));
}

void RuntimeError(RtString* message) {
    // The text travels with the end of the run, after the string itself has gone.
    static char buffer[256];
    std::string_view text = stringText(message);
    text = text.substr(0, std::min(text.find('\0'), sizeof buffer - 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    releaseString(message);
    raiseRuntimeError(buffer);
}

void ExecFile(RtString* command) {
    runningHost().shellExecute(takeString(command));
    checkHost();
}

void Delay(int milliseconds) {
    if (!runningHost().delay(milliseconds)) endProgram();
}

// Milliseconds since the system started (or since the virtual clock's fixed start), wrapping at 2^32.
int MilliSecs() {
    runClock().poll();
    return static_cast<int>(clockMilliseconds(runClock()));
}

RtString* CommandLine() { return newString(runningHost().commandLine()); }

RtString* SystemProperty(RtString* property) { return adoptString(systemProperty(takeString(property))); }

RtString* GetEnv(RtString* name) {
    const char* value = std::getenv(takeString(name).c_str());
    return newString(value ? value : "");
}

void SetEnv(RtString* name, RtString* value) {
    std::string variable = takeString(name), text = takeString(value);
    // A name the environment cannot hold (empty, or with "=") changes nothing.
    if (text.empty()) unsetenv(variable.c_str());
    else setenv(variable.c_str(), text.c_str(), 1);
}

int CreateTimer(int hertz) {
    // Beyond 1000 the period would be 0 ms and no timer could tick; 0 would divide by zero.
    if (hertz < 1 || hertz > 1000) raiseRuntimeError("Timer frequency must be from 1 to 1000");
    FrameTimer* timer = nullptr;
    try {
        timer = runningHost().createTimer(hertz);
    } catch (const std::system_error&) {
        // No thread to tick on: reported below, outside the handler.
    }
    if (!timer) raiseRuntimeError("Unable to create timer");
    return toHandle(timer);
}

int WaitTimer(int timer) {
    FrameTimer* live = runningHost().findTimer(timer);
    if (!live) raiseRuntimeError("Timer does not exist");
    int ticks = live->wait();
    checkHost();
    return ticks;
}

void FreeTimer(int timer) {
    if (FrameTimer* live = runningHost().findTimer(timer)) runningHost().freeTimer(live);
}

void DebugLog(RtString* text) { runningHost().debugLog(takeString(text).c_str()); }

void _vnDebugStmt(int position, const char* file) {
    runningHost().statement(position, file);
    // Pumping reads the display connection, which costs a hundred times a statement: a request already
    // posted (End, a suspension) is handled at once, window messages every 1024 statements, a few
    // microseconds of running.
    static unsigned statements = 0;
    if (runningHost().requestQueued() || ++statements % 1024 == 0) checkHost();
}

void _vnDebugEnter(void* frame, const char* function, const char* file) {
    runningHost().enterScope(frame, function, file);
}

void _vnDebugLeave() { runningHost().leaveScope(); }
