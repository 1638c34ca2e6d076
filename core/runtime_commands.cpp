// Runtime services: program control, timing, environment and the debugging hooks. Registered before every module.
#include "startup/library_module.h"
#include "startup/runtime_error.h"

namespace {

void End() { endProgram(); }

const CommandEntry runtimeCommands[] = {
    {"End", entry(End)},
    {"Stop", notBuilt},
    {"AppTitle$title$close_prompt=\"\"", notBuilt},
    {"RuntimeError$message", notBuilt},
    {"ExecFile$command", notBuilt},
    {"Delay%millisecs", notBuilt},
    {"%MilliSecs", notBuilt},
    {"$CommandLine", notBuilt},
    {"$SystemProperty$property", notBuilt},
    {"$GetEnv$env_var", notBuilt},
    {"SetEnv$env_var$value", notBuilt},
    {"%CreateTimer%hertz", notBuilt},
    {"%WaitTimer%timer", notBuilt},
    {"FreeTimer%timer", notBuilt},
    {"DebugLog$text", notBuilt},
    {"_vnDebugStmt", notBuilt},
    {"_vnDebugEnter", notBuilt},
    {"_vnDebugLeave", notBuilt},
};

}  // namespace

void runtime_link(RegisterSymbol reg) { registerCommands(reg, runtimeCommands); }
