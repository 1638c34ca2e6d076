// The runtime's own commands' table, registered before every module.
#include "core/runtime_commands.h"
#include "startup/library_module.h"

namespace {

// The signatures follow the functions' types: a leading $ or % marks a string or int result, each
// later $ or % begins a string or int parameter, and = gives the default used when a program
// leaves it out. Each entry pairs a signature with its function.
const CommandEntry runtimeCommands[] = {
    VN_COMMAND("End", End),
    VN_COMMAND("Stop", Stop),
    VN_COMMAND("AppTitle$title$close_prompt=\"\"", AppTitle),
    VN_COMMAND("RuntimeError$message", RuntimeError),
    VN_COMMAND("ExecFile$command", ExecFile),
    VN_COMMAND("Delay%millisecs", Delay),
    VN_COMMAND("%MilliSecs", MilliSecs),
    VN_COMMAND("$CommandLine", CommandLine),
    VN_COMMAND("$SystemProperty$property", SystemProperty),
    VN_COMMAND("$GetEnv$env_var", GetEnv),
    VN_COMMAND("SetEnv$env_var$value", SetEnv),
    VN_COMMAND("%CreateTimer%hertz", CreateTimer),
    VN_COMMAND("%WaitTimer%timer", WaitTimer),
    VN_COMMAND("FreeTimer%timer", FreeTimer),
    VN_COMMAND("DebugLog$text", DebugLog),
    VN_INTERNAL(DebugStmt),
    VN_INTERNAL(DebugEnter),
    VN_INTERNAL(DebugLeave),
};

}  // namespace

// Every entry of the table goes to reg through registerCommands.
void runtime_link(RegisterSymbol reg) { registerCommands(reg, runtimeCommands); }
