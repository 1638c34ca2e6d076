// Commands of drivers, modes, buffers, flipping, gamma and the pointer.
#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>

#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "graphics/shown_frames.h"
#include "graphics/display_modes.h"
#include "host/host_runtime.h"
#include "startup/runtime_error.h"

namespace {

// Out-of-range indices are errors in debug mode; otherwise they read as nothing rather than past a table.
const DisplayDriver* driverAt(int index) {
    // Zero-based; the commands pass driver - 1 because programs number drivers from 1.
    const auto& drivers = displayDrivers();
    bool valid = index >= 0 && index < static_cast<int>(drivers.size());
    if (!valid && debugMode) raiseRuntimeError("Illegal graphics driver index");
    return valid ? &drivers[index] : nullptr;
}

const GfxMode* modeAt(int mode) {
    // Mode numbers start at 1 and index gfx.modeList, which CountGfxModes fills and SetGfxDriver
    // empties.
    bool valid = mode >= 1 && mode <= static_cast<int>(gfx.modeList.size());
    if (!valid && debugMode) raiseRuntimeError("Illegal graphics mode index");
    return valid ? &gfx.modeList[mode - 1] : nullptr;
}

void pumpOrEnd() {
    HostRuntime* runtime = currentHost();
    if (runtime && !runtime->pumpMessages()) endProgram();
}

// SDL reports megabytes; shifting by 20 gives bytes, so 8192 becomes 8,589,934,592.
int64_t totalMemory() { return int64_t(SDL_GetSystemRAM()) << 20; }

}  // namespace

int CountGfxDrivers() { return static_cast<int>(displayDrivers().size()); }

RtString* GfxDriverName(int driver) {
    const DisplayDriver* d = driverAt(driver - 1);
    return newString(d ? d->name : "");
}

void SetGfxDriver(int driver) {
    // Checks the index only to raise the debug-mode error; the index is stored either way, and an
    // invalid one leaves later driver queries with no driver.
    driverAt(driver - 1);
    gfx.driverIndex = driver - 1;
    gfx.modeList.clear();
}

int CountGfxModes() {
    const DisplayDriver* d = driverAt(gfx.driverIndex);
    // Refills the list from the current driver, so modes must be counted before they are read by
    // number.
    gfx.modeList = d ? d->modes : std::vector<GfxMode>{};
    return static_cast<int>(gfx.modeList.size());
}

int GfxModeExists(int width, int height, int depth) {
    const DisplayDriver* d = driverAt(gfx.driverIndex);
    if (!d) return 0;
    for (const GfxMode& m : d->modes)
        if (m.width == width && m.height == height && m.depth == depth) return 1;
    return 0;
}

int GfxModeWidth(int mode) {
    const GfxMode* m = modeAt(mode);
    return m ? m->width : 0;
}

int GfxModeHeight(int mode) {
    const GfxMode* m = modeAt(mode);
    return m ? m->height : 0;
}

int GfxModeDepth(int mode) {
    const GfxMode* m = modeAt(mode);
    return m ? m->depth : 0;
}

// The machine's memory stands for video memory; what the display's canvases hold is in use.
int TotalVidMem() { return static_cast<int>(std::min<int64_t>(totalMemory(), INT_MAX)); }
// Clamped so that the answer is never negative and never exceeds INT_MAX.
int AvailVidMem() { return static_cast<int>(std::clamp<int64_t>(totalMemory() - gfx.display->pixelBytes(), 0, INT_MAX)); }

void Graphics(int width, int height, int depth, int mode) {
    int flags;
    switch (mode) {
        // Mode 0 gives a window in debug mode and full screen otherwise; 1 is full screen, 2 a
        // window and 3 a scaled window.
        case 0: flags = debugMode ? displays::WindowedDisplay : 0; break;
        case 1: flags = 0; break;
        case 2: flags = displays::WindowedDisplay; break;
        case 3: flags = displays::WindowedDisplay | displays::ScaledDisplay; break;
        default: raiseRuntimeError("Illegal Graphics mode");
    }
    replaceDisplay(width, height, depth, flags, true);
}

void EndGraphics() {
    releaseDisplayObjects();
    // Only when the program had opened graphics is the default 400x300 window opened again.
    if (!gfx.userGraphics) return;
    replaceDisplay(400, 300, 0, displays::WindowedDisplay, false);
}

void SetGamma(int srcRed, int srcGreen, int srcBlue, float destRed, float destGreen, float destBlue) {
    gfx.display->setGamma(srcRed, srcGreen, srcBlue, destRed, destGreen, destBlue);
}

void UpdateGamma(int calibrate) { displays::updateGamma(); }

// Channels 0, 1 and 2 are the red, green and blue ramps.
float GammaRed(int red) { return gfx.display->gammaEntry(0, red); }
float GammaGreen(int green) { return gfx.display->gammaEntry(1, green); }
float GammaBlue(int blue) { return gfx.display->gammaEntry(2, blue); }

int FrontBuffer() { return toHandle(gfx.display->frontCanvas()); }
int BackBuffer() { return toHandle(gfx.display->backCanvas()); }

// The beam position is not known on this platform; the call reports failure as 0.
int ScanLine() { return 0; }

void VWait(int frames) {
    displays::waitVerticalBlank();
    pumpOrEnd();
}

void Flip(int vwait) {
    // After showing the frame, host messages are pumped, and the program ends if the host says to
    // stop.
    displays::flip(vwait != 0);
    frameShown();
    pumpOrEnd();
}

int GraphicsWidth() { return gfx.display->width(); }
int GraphicsHeight() { return gfx.display->height(); }
int GraphicsDepth() { return gfx.display->format().depth; }

void SetBuffer(int buffer) {
    Canvas* canvas = gfx.display->verifyCanvas(fromHandle<Canvas>(buffer));
    // Unlike index checks, an unknown buffer is an error in every mode.
    if (!canvas) raiseRuntimeError("Buffer does not exist");
    setCurrentBuffer(canvas);
}

int GraphicsBuffer() { return toHandle(gfx.currentBuffer); }

void ShowPointer() { displays::setPointerVisible(true); }
void HidePointer() { displays::setPointerVisible(false); }
