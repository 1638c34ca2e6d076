/*
 * Holds the one graphics state that the commands share and manages the life of its display.
 * startGraphics opens a 400 by 300 window, replaceDisplay swaps in a new mode, and stopGraphics
 * tears everything down. Each new display resets the colours, the font and the current buffer.
 * setCurrentBuffer gives the remembered colours and font to each buffer chosen, and bufferArgument
 * turns a buffer handle into a canvas.
 */
#include "graphics/graphics_state.h"

#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/display_modes.h"
#include "host/host_runtime.h"
#include "startup/runtime_error.h"

GraphicsState gfx;

namespace {

constexpr int startWidth = 400, startHeight = 300;

void resetProgramState(bool userGraphics) {
    gfx.clsColorArgb = 0;
    gfx.colorArgb = 0xFFFFFFFF;
    gfx.userGraphics = userGraphics;
    // The font is set before the buffer because setCurrentBuffer hands gfx.font to the new buffer.
    gfx.font = gfx.display->defaultFont();
    setCurrentBuffer(gfx.display->frontCanvas());
}

}  // namespace

bool startGraphics() {
    gfx = GraphicsState{};
    gfx.display = displays::openDisplay(startWidth, startHeight, 0, 0, displays::WindowedDisplay);
    if (!gfx.display) return false;
    resetProgramState(false);
    return true;
}

void stopGraphics() {
    // Images and the console line are freed while the display is still open, because they are
    // freed through it.
    releaseDisplayObjects();
    gfx.modeList.clear();
    displays::closeDisplay(gfx.display);
    gfx.display = nullptr;
    gfx.currentBuffer = nullptr;
    gfx.font = nullptr;
}

void releaseDisplayObjects() {
    freeAllImages();
    if (gfx.display && gfx.consoleLine) gfx.display->freeCanvas(gfx.consoleLine);
    gfx.consoleLine = nullptr;
}

void replaceDisplay(int width, int height, int depth, int flags, bool userGraphics) {
    releaseDisplayObjects();
    displays::closeDisplay(gfx.display);
    // These pointed into the closed display, so they are cleared; if the new mode fails they stay
    // null while the error is raised.
    gfx.currentBuffer = nullptr;
    gfx.font = nullptr;
    gfx.display = displays::openDisplay(width, height, depth, gfx.driverIndex, flags);
    HostRuntime* runtime = currentHost();
    // The host is pumped after the mode change; when pumping reports false, the program ends
    // before any mode error is raised.
    if (runtime && !runtime->pumpMessages()) endProgram();
    if (!gfx.display) raiseRuntimeError("Unable to set graphics mode");
    resetProgramState(userGraphics);
}

void setCurrentBuffer(Canvas* buffer) {
    gfx.currentBuffer = buffer;
    // Each change of buffer also resets the console position and the buffer's origin and viewport,
    // so drawing starts over from the full buffer.
    gfx.consoleX = gfx.consoleY = 0;
    buffer->setOrigin(0, 0);
    buffer->setViewport(0, 0, buffer->width(), buffer->height());
    buffer->setColor(gfx.colorArgb);
    buffer->setClsColor(gfx.clsColorArgb);
    buffer->setFont(gfx.font);
}

Canvas* bufferArgument(int handle, RtString* releasedOnError) {
    if (!handle) return gfx.currentBuffer;
    Canvas* canvas = fromHandle<Canvas>(handle);
    // releasedOnError lets a caller's string be released before the error is raised, as
    // SaveBuffer's file name is.
    if (!gfx.display->verifyCanvas(canvas)) {
        releaseString(releasedOnError);
        raiseRuntimeError("Buffer does not exist");
    }
    return canvas;
}
