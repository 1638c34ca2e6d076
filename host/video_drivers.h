// The window systems SDL may try. Its Wayland driver, tried where no Wayland session can be reached (no
// XDG_RUNTIME_DIR), makes the Wayland library print an error line of its own; it is left out there.
#pragma once

// Sets SDL's list of video drivers unless SDL_VIDEODRIVER chooses; call before SDL's video starts.
void chooseVideoDrivers();
