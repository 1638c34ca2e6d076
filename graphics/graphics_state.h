// The program's graphics state: the open display, the current buffer, the program's colours and font, the
// selected driver and its mode list, and the console's cursor and line canvas.
#pragma once
#include <cstdint>
#include <vector>

#include "core/handle_table.h"
#include "graphics/display_drivers.h"

class Canvas;
class GraphicsDisplay;
struct Font;
struct RtString;

struct GraphicsState {
    GraphicsDisplay* display = nullptr;
    Canvas* currentBuffer = nullptr;
    uint32_t colorArgb = 0xFFFFFFFF;
    uint32_t clsColorArgb = 0;
    Font* font = nullptr;
    int driverIndex = 0;
    std::vector<GfxMode> modeList;
    bool userGraphics = false;
    bool autoMidHandle = false;
    bool transformFilter = true;
    int consoleX = 0, consoleY = 0;
    Canvas* consoleLine = nullptr;
};

extern GraphicsState gfx;

// Opens the start-up display (a 400 x 300 window); false when it cannot be opened.
bool startGraphics();
void stopGraphics();
// Replaces the display: the Graphics command after its mode was decoded (flags as the host's openDisplay).
void replaceDisplay(int width, int height, int depth, int flags, bool userGraphics);
// Makes a canvas the current buffer and resets its origin, viewport, colours and font.
void setCurrentBuffer(Canvas* buffer);

// A buffer argument: 0 is the current buffer; any other handle must name a live buffer of the display
// ("Buffer does not exist"), in every mode, since a stale one would reach freed pixels. A string argument
// of the same command is released before that error, which skips the rest of it.
Canvas* bufferArgument(int handle, RtString* releasedOnError = nullptr);

// Frees what belongs to the old display before it is replaced: images and the console's line canvas.
void releaseDisplayObjects();
