// vorn: the Vorn Basic tool.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/vorn/commands.h"

static int usage() {
    std::fprintf(stderr,
                 "usage: vorn run [--debug] PROG.vb [ARGS...]   compile and run at once\n"
                 "       vorn build [--debug] PROG.vb -o EXE     write a stand-alone executable\n"
                 "       vorn compile [--debug] PROG.vb -o IMAGE write the module image\n"
                 "       vorn check PROG.vb                      report compile errors only\n"
                 "       vorn pack IMAGE -o EXE                  write a stand-alone executable carrying a module image\n");
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    int code;
    if (command == "pack") code = packCommand(argc - 2, argv + 2);
    else if (command == "run") code = runCommand(argc - 2, argv + 2);
    else if (command == "build") code = buildCommand(argc - 2, argv + 2);
    else if (command == "compile") code = compileCommand(argc - 2, argv + 2);
    else if (command == "check") code = checkCommand(argc - 2, argv + 2);
    else return usage();
    SDL_Quit();
    return code;
}
