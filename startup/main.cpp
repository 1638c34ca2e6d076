// The stand-alone runtime executable: a Vorn Basic program packed as a resource of this very file.
#include <SDL2/SDL.h>

#include "core/program_path.h"
#include "host/host_runtime.h"
#include "startup/command_line.h"
#include "startup/entry.h"
#include "startup/program_location.h"

int main(int argc, char** argv) {
    std::string executable = ownExecutable(argv[0]);
    setProgramFolder(ownFolder(argv[0], executable));
    HostRuntime::setDefaultTitle(ownName(argv[0], executable));
    int code = vnWinMain(executable, joinCommandLine(argc, argv));
    SDL_Quit();
    return code;
}
