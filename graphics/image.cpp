#include "graphics/image.h"

#include <utility>

#include "core/handle_table.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_state.h"
#include "startup/runtime_error.h"

namespace {

HandleTable<Image>& liveImages() {
    static HandleTable<Image> images;
    return images;
}

}  // namespace

void adoptFrame(Canvas& frame) { frame.keepOpaqueSpans(); }

Image* addImage(std::vector<Canvas*> frames) {
    for (Canvas* frame : frames) adoptFrame(*frame);
    auto* image = new Image{std::move(frames)};
    liveImages().add(image);
    return image;
}

void freeFrames(const std::vector<Canvas*>& frames) {
    // Without a display the frames went with the one that closed.
    if (!gfx.display) return;
    for (Canvas* frame : frames) gfx.display->freeCanvas(frame);
}

// An image with no frames holds the places of the recent images until there are any, so that a null handle
// needs no test of its own: it matches neither place, and no frame of the placeholder is in range.
static Image noImage;
Image* recentImages[2] = {&noImage, &noImage};

void freeImage(Image* image) {
    if (!liveImages().remove(image)) return;
    for (Image*& recent : recentImages)
        if (recent == image) recent = &noImage;
    for (Canvas* frame : image->frames)
        if (gfx.display && frame == gfx.currentBuffer) setCurrentBuffer(gfx.display->frontCanvas());
    freeFrames(image->frames);
    delete image;
}

void freeAllImages() {
    while (Image* image = liveImages().first()) freeImage(image);
}

bool isLiveImage(const Image* image) { return liveImages().contains(image); }

const char* imageArgumentProblem(int handle, int frame) {
    Image* image = liveImages().find(handle);
    if (!image) return "Image does not exist";
    if (static_cast<unsigned>(frame) >= image->frames.size()) return "Image frame out of range";
    return nullptr;
}

Image* checkedImageArgument(int handle, int frame) {
    if (const char* problem = imageArgumentProblem(handle, frame)) raiseRuntimeError(problem);
    Image* image = fromHandle<Image>(handle);
    if (image != recentImages[0]) {
        recentImages[1] = recentImages[0];
        recentImages[0] = image;
    }
    return image;
}
