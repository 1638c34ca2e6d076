// A loaded module as the mixer plays it: the renderer, its play state and the mixer's settings for it.
#pragma once
#include <memory>

#include "audio/engine/module_renderer.h"
#include "audio/engine/play_state.h"

namespace sound {

struct ModulePlayer {
    std::unique_ptr<ModuleRenderer> renderer;
    PlayState state;      // shared with the program thread
    uint32_t tag = 0;     // the play being mixed (mixing thread only, like the fields below)
    int volume = 255;
    bool paused = false;
    bool listed = false;  // in the mixer's list of modules to render
};

}  // namespace sound
