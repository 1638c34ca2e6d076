// vorn run [--release] PROG.vb [ARGS...]: compiles, links in this process and runs at once, with index and
// object checks unless --release (--debug, the default, is accepted). Exit status 0 after a normal end or
// End, 1 after a runtime error, 2 after compile errors.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/program_path.h"
#include "host/host_runtime.h"
#include "startup/command_line.h"
#include "startup/error_place.h"
#include "startup/fault_guard.h"
#include "startup/linker.h"
#include "startup/runtime_error.h"
#include "startup/runtime_interface.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/console_debug_host.h"
#include "tools/vorn/source_compiler.h"

extern "C" char __executable_start;  // the tool's first byte, used as the instance handle

namespace {

// What the watched entry saw of the run; set before the program's own end reaches the run step.
ProgramEntry linkedEntry = nullptr;
ConsoleDebugHost* watchingHost = nullptr;
bool endedWithError = false;

// Runs the linked program between the run step and the program, to learn how it ended: a vnEx with a text
// is a runtime error, and a processor fault is passed on as one. Free of objects with destructors, since
// jumps land here.
__attribute__((noinline)) void watchedEntry() {
    RunContext context;
    enterRunContext(context);
    int jumped = sigsetjmp(context.jump, 1);
    if (jumped == 0) {
        linkedEntry();
        leaveRunContext(context);
        if (watchingHost) watchingHost->programReturned();
        return;
    }
    leaveRunContext(context);
    const char* text = context.text;
    if (text) endedWithError = true;
    if (jumped == FaultGuard::faultJump) raiseFaultError(text);
    throwVnEx(text);
}

// The absolute folder of the source file: the program's own folder while it runs.
std::string sourceFolder(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return {};
    std::string file = resolved;
    return file.substr(0, std::max<size_t>(file.rfind('/'), 1));
}

int usage() {
    std::fprintf(stderr, "usage: vorn run [--release] [-O0] PROG.vb [ARGS...]\n");
    return 2;
}

}  // namespace

int runCommand(int argc, char** argv) {
    int first = 0;
    bool debug = true, optimize = true;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        std::string option = argv[first];
        if (option == "--debug" || option == "--release") debug = option == "--debug";
        else if (option == "-O0") optimize = false;
        else return usage();
    }
    if (first >= argc) return usage();
    std::string path = argv[first];

    vorn::CompileResult compiled = compileSourceFile(path, debug, optimize);
    if (!compiled.ok()) return 2;

    RuntimeInterface* runtime = runtimeGetRuntime();
    runtime->setInstance(&__executable_start);
    LinkResult linked = linkModule(compiled.image.data(), compiled.image.size(), *runtime);
    if (linked.status != LinkResult::Linked) {
        std::fprintf(stderr, "vorn: %s%s\n", linked.status == LinkResult::MissingSymbol ? missingSymbolText : malformedModuleText,
                     linked.missingSymbol.c_str());
        return 1;
    }
    std::string arguments = programArguments(joinCommandLine(argc - first, argv + first));
    setProgramFolder(sourceFolder(path));
    HostRuntime::setDefaultTitle(programName(path));

    std::optional<LineTable> lines = LineTable::parse(compiled.lineTable);
    setProgramLines(linked.code, linked.codeSize, lines ? std::move(*lines) : LineTable());

    ConsoleDebugHost host;
    linkedEntry = reinterpret_cast<ProgramEntry>(linked.code);
    watchingHost = debug ? &host : nullptr;
    endedWithError = false;
    runtime->execute(watchedEntry, arguments.c_str(), debug ? &host : nullptr);
    watchingHost = nullptr;
    clearProgramLines();
    releaseCode(linked);
    return endedWithError ? 1 : 0;
}
