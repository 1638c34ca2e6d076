// Runs test code the way the run step runs a program, catching the vnEx that ends it.
#pragma once
#include <csetjmp>
#include <optional>
#include <string>

#include "startup/fpu_state.h"
#include "startup/runtime_error.h"

// The text of the runtime error that body raised; nullopt when it returned normally; "" for a quiet end.
template <class Body>
std::optional<std::string> runtimeErrorOf(Body body) {
    static RunContext context;
    static Body* pending;
    pending = &body;
    enterRunContext(context);
    bool raised = sigsetjmp(context.jump, 1) != 0;
    if (!raised) (*pending)();
    else FpuRunState::enterRunMode();
    leaveRunContext(context);
    if (!raised) return std::nullopt;
    return std::string(context.text ? context.text : "");
}
