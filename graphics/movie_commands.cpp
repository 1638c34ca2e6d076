// Commands of movies. A handle that is not a live movie of the open display (never one, closed, or of a
// display since replaced) is taken as a movie that is not playing, of size 0, rather than followed.
#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "graphics/movie.h"
#include "host/host_runtime.h"
#include "startup/runtime_error.h"

namespace {

Movie* liveMovie(int handle) { return gfx.display->verifyMovie(fromHandle<Movie>(handle)); }

}  // namespace

int OpenMovie(RtString* file) { return toHandle(gfx.display->openMovie(takeString(file))); }

int DrawMovie(int movie, int x, int y, int width, int height) {
    Movie* live = liveMovie(movie);
    if (!live || !live->playing()) return 0;
    bool playing = live->draw(*gfx.currentBuffer, x, y, width, height);
    HostRuntime* runtime = currentHost();
    if (runtime && !runtime->pumpMessages()) endProgram();
    return playing ? 1 : 0;
}

int MovieWidth(int movie) {
    Movie* live = liveMovie(movie);
    return live ? live->frameRect().width() : 0;
}

int MovieHeight(int movie) {
    Movie* live = liveMovie(movie);
    return live ? live->frameRect().height() : 0;
}

int MoviePlaying(int movie) {
    Movie* live = liveMovie(movie);
    return live && live->playing() ? 1 : 0;
}

void CloseMovie(int movie) { gfx.display->closeMovie(fromHandle<Movie>(movie)); }
