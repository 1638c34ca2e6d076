// vorn: the Vorn Basic tool.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/vorn/commands.h"

// Printed to stderr with status 2 for a missing or unknown command, and to stdout with status 0
// for --help or -h.
static const char usageText[] =
    "usage: vorn run [--release] PROG.vb [ARGS...] compile and run at once, checked unless --release\n"
    "       vorn build [--debug] PROG.vb [-o EXE]   write a stand-alone executable (PROG beside PROG.vb)\n"
    "       vorn build PROG.vb --bundle DIR [--assets FOLDER]\n"
    "                                               write a folder that runs on any x86-64 Linux\n"
    "       vorn compile [--debug] PROG.vb -o IMAGE write the module image\n"
    "       vorn check PROG.vb                      report compile errors and warnings only\n"
    "       vorn pack IMAGE -o EXE                  write a stand-alone executable carrying a module image\n"
    "       vorn help [NAME]                        list the commands, or show one of them\n"
    "       vorn lsp                                serve an editor as a language server\n"
    "       vorn --version                          show the version\n"
    "run, build and compile take -O0: compile without the optimiser\n";

// Dispatches on the first argument and passes each subcommand the arguments after it, with argc
// and argv shifted past the tool name and the command.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(usageText, stderr);
        return 2;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("vorn %s\n", VORN_VERSION);
        return 0;
    }
    int code;
    // pack, run, build, compile and check store their status so SDL_Quit runs before main returns.
    // help and lsp return directly and skip it.
    if (command == "pack") code = packCommand(argc - 2, argv + 2);
    else if (command == "run") code = runCommand(argc - 2, argv + 2);
    else if (command == "build") code = buildCommand(argc - 2, argv + 2);
    else if (command == "compile") code = compileCommand(argc - 2, argv + 2);
    else if (command == "check") code = checkCommand(argc - 2, argv + 2);
    else if (command == "help") return helpCommand(argc - 2, argv + 2);
    else if (command == "lsp") return lspCommand(argc - 2, argv + 2);
    else {
        // An unknown command gets the same status, 2, as a missing one, with the usage text after
        // the message.
        std::fprintf(stderr, "vorn: unknown command '%s'\n%s", command.c_str(), usageText);
        return 2;
    }
    SDL_Quit();
    return code;
}
