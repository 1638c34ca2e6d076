/*
 * Starts a stand-alone program by giving the runtime this executable's load address and linking
 * the module image stored as a resource against the runtime's symbols. It attaches the line table
 * resource, so error reports can name places, then runs the linked code with the program's
 * arguments. How the run ended becomes the exit status.
 */
#include "startup/entry.h"

#include <cstdlib>

#include "host/message_box.h"
#include "startup/command_line.h"
#include "startup/error_place.h"
#include "startup/linker.h"
#include "startup/resources.h"
#include "startup/run_program.h"
#include "startup/runtime_interface.h"

extern "C" char __executable_start;  // the loaded executable's first byte, used as its instance handle

// The message is shown before the process ends; the code -1 reaches the parent as 255.
[[noreturn]] static void fatal(const std::string& text, int exitCode) {
    showMessageBox("Error", text);
    std::exit(exitCode);
}

int vnWinMain(const std::string& executablePath, const std::string& commandLine) {
    RuntimeInterface* runtime = runtimeGetRuntime();
    runtime->setInstance(&__executable_start);

    auto image = findResource(executablePath, resourceTypeData, moduleResourceId);
    if (!image) fatal(malformedModuleText, -1);
    LinkResult linked = linkModule(image->data(), image->size(), *runtime);
    if (linked.status == LinkResult::Malformed) fatal(malformedModuleText, -1);
    if (linked.status == LinkResult::MissingSymbol) fatal(missingSymbolText + linked.missingSymbol, 1);

    auto lines = findResource(executablePath, resourceTypeData, lineTableResourceId);
    std::optional<LineTable> table = lines ? LineTable::parse(*lines) : std::nullopt;
    // A missing or unparsable line table becomes an empty one, so errors are still reported, only
    // without FILE:LINE.
    setProgramLines(linked.code, linked.codeSize, table ? std::move(*table) : LineTable());

    std::string arguments = programArguments(commandLine);
    // The linked code's first byte is its entry point.
    runtime->execute(reinterpret_cast<ProgramEntry>(linked.code), arguments.c_str(), nullptr);
    runtime->shutdown();
    // A run that a runtime error ended is a failure to whoever started the program.
    return lastRunFailed() ? 1 : 0;
}
