/*
 * Keeps the capture and end settings in one file-wide Settings. After each Flip, frameShown
 * increments the shared host::framesShown. It writes the front canvas as a BMP when a capture
 * folder is set and the frame is selected, and ends the program when the count reaches lastFrame.
 */
#include "graphics/shown_frames.h"

#include <cstdio>

#include "graphics/bmp_writer.h"
#include "graphics/display.h"
#include "graphics/graphics_state.h"
#include "host/host_runtime.h"
#include "startup/runtime_error.h"

namespace {

struct Settings {
    std::string captureFolder;  // empty: no capture
    FrameList capturedFrames;
    bool everyFrame = false;
    int lastFrame = 0;
};

Settings settings;

// The front buffer holds what the Flip showed, in the window modes and in full screen alike.
void capture(int frame) {
    char name[32];
    // Frame 42 gives "/frame000042.bmp", which is appended to the folder.
    std::snprintf(name, sizeof name, "/frame%06d.bmp", frame);
    // Static, so the message text stays alive for the error raised with its c_str.
    static std::string path;
    path = settings.captureFolder + name;
    if (saveCanvasBmp(*gfx.display->frontCanvas(), path)) return;
    path = "Unable to write the captured frame " + path;
    raiseRuntimeError(path.c_str());
}

}  // namespace

void captureFrames(const std::string& folder, const FrameList& frames, bool everyFrame) {
    settings.captureFolder = folder;
    settings.capturedFrames = frames;
    settings.everyFrame = everyFrame;
}

void endAfterFrames(int frames) { settings.lastFrame = frames; }

void clearShownFrameSettings() { settings = Settings(); }

void frameShown() {
    int frame = ++host::framesShown;
    if (!settings.captureFolder.empty() && (settings.everyFrame || settings.capturedFrames.contains(frame)))
        capture(frame);
    // A lastFrame of 0 is only matched if the incremented count reaches 0.
    if (frame == settings.lastFrame) endProgram();
}
