// The stand-alone runtime executable: a Vorn Basic program packed as a resource of this very file.
#include <SDL2/SDL.h>

#include "startup/command_line.h"
#include "startup/entry.h"

int main(int argc, char** argv) {
    int code = vnWinMain("/proc/self/exe", joinCommandLine(argc, argv));
    SDL_Quit();
    return code;
}
