// Display drivers: one per screen the video system reports, each with the display modes programs may ask
// for. Any depth can be drawn on any screen (frames are converted when shown), so every resolution of a
// screen is offered in 16, 24 and 32 bits.
#pragma once
#include <string>
#include <vector>

struct GfxMode {
    int width, height, depth;
};

struct DisplayDriver {
    std::string name;
    int screen;  // the video system's display index
    std::vector<GfxMode> modes;
};

// The drivers, the first being the primary screen; enumerated on first use.
const std::vector<DisplayDriver>& displayDrivers();
