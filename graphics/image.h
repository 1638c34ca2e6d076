// Images: ordered lists of frame canvases of the open display, drawn as sprites and tiles, tested for
// pixel-exact collisions and transformed. Every live image is in one set; replacing or closing the display
// frees them all.
#pragma once
#include <vector>

#include "graphics/graphics_state.h"

class Canvas;

struct Image {
    std::vector<Canvas*> frames;  // canvases of the open display, frame 0 first
};

// Registers an image made of these frames (canvases of the open display) and returns it.
Image* addImage(std::vector<Canvas*> frames);
// Makes a canvas a frame of an image: keyed drawing of it copies its opaque spans, made now.
void adoptFrame(Canvas& frame);
// Removes the image from the set and frees it with its frames; nothing for an image not in the set.
void freeImage(Image* image);
void freeAllImages();
bool isLiveImage(const Image* image);

// Frees canvases made so far for an image that could not be completed.
void freeFrames(const std::vector<Canvas*>& frames);

// The error text of an image argument, or null: the image must be live ("Image does not exist") and the
// frame below its frame count as an unsigned comparison ("Image frame out of range"). Checked in every
// mode, since a stale handle would draw from or into freed memory.
const char* imageArgumentProblem(int handle, int frame);
// The image a command's argument names, once imageArgumentProblem finds nothing wrong with it; otherwise
// the runtime error it gives.
Image* checkedImageArgument(int handle, int frame);

// The images most recently found live (or an empty placeholder, never null). The drawing and collision
// commands run many times a frame with the same few images, so a handle found here costs a comparison
// instead of a look-up; freeing an image takes it out.
extern Image* recentImages[2];

// The image when it is one of the recent images and has the frame, else null (look it up in full).
inline Image* recentImage(int handle, int frame) {
    Image* image = fromHandle<Image>(handle);
    if ((image == recentImages[0] || image == recentImages[1]) &&
        static_cast<unsigned>(frame) < image->frames.size())
        return image;
    return nullptr;
}
inline Image* imageArgument(int handle, int frame = 0) {
    if (Image* image = recentImage(handle, frame)) return image;
    return checkedImageArgument(handle, frame);
}
inline Canvas* frameArgument(int handle, int frame) { return imageArgument(handle, frame)->frames[frame]; }
