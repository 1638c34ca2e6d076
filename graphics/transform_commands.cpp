// Commands that transform every frame of an image in place, the filter setting, and LoadBuffer.
#include <cmath>
#include <vector>

#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_state.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"
#include "graphics/image_loader.h"
#include "graphics/image_transform.h"

namespace {

// Each frame is replaced by its transform about its own handle. All frames change or none does: when one
// cannot be transformed (singular map, less than a pixel, no memory) the image stays as it was.
void transformFrames(Image& image, const LinearMap& map) {
    std::vector<Canvas*> made;
    for (Canvas* frame : image.frames) {
        Canvas* replacement = transformCanvas(*gfx.display, *frame, map, frame->handleX(), frame->handleY(),
                                              gfx.transformFilter);
        if (!replacement) {
            freeFrames(made);
            return;
        }
        made.push_back(replacement);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        if (image.frames[i] == gfx.currentBuffer) setCurrentBuffer(gfx.display->frontCanvas());
        gfx.display->freeCanvas(image.frames[i]);
        adoptFrame(*made[i]);
        image.frames[i] = made[i];
    }
}

}  // namespace

void TFormImage(int image, float a, float b, float c, float d) { transformFrames(*imageArgument(image), {a, b, c, d}); }

void ScaleImage(int image, float xScale, float yScale) {
    transformFrames(*imageArgument(image), {xScale, 0.0f, 0.0f, yScale});
}

// Every frame takes frame 0's factors.
void ResizeImage(int image, float width, float height) {
    Image& target = *imageArgument(image);
    const Canvas& first = *target.frames[0];
    transformFrames(target, {width / static_cast<float>(first.width()), 0.0f, 0.0f,
                             height / static_cast<float>(first.height())});
}

// A positive angle (degrees) turns the picture clockwise on the screen, where y grows downwards.
void RotateImage(int image, float angle) {
    float t = -angle * 0.017453292f;
    float cosine = std::cos(t), sine = std::sin(t);
    transformFrames(*imageArgument(image), {cosine, -sine, sine, cosine});
}

void TFormFilter(int enable) { gfx.transformFilter = enable != 0; }

// The picture scaled to the whole buffer, drawn solid with its top-left at the buffer's (0, 0) whatever
// the buffer's origin; the viewport clips.
int LoadBuffer(int buffer, RtString* file) {
    Canvas& target = *bufferArgument(buffer, file);
    Canvas* picture = loadPictureCanvas(*gfx.display, takeString(file));
    if (!picture) return 0;
    LinearMap scale{static_cast<float>(target.width()) / static_cast<float>(picture->width()), 0.0f, 0.0f,
                    static_cast<float>(target.height()) / static_cast<float>(picture->height())};
    Canvas* scaled = transformCanvas(*gfx.display, *picture, scale, 0, 0, gfx.transformFilter);
    gfx.display->freeCanvas(picture);
    if (!scaled) return 0;
    int originX = target.originX(), originY = target.originY();
    target.setOrigin(0, 0);
    scaled->setHandle(0, 0);
    target.blit(0, 0, *scaled, 0, 0, scaled->width(), scaled->height(), true);
    target.setOrigin(originX, originY);
    gfx.display->freeCanvas(scaled);
    return 1;
}
