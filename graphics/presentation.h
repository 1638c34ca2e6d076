// How the window shows the front buffer of a display. A picture the window shows at its own size is drawn,
// on an X server of this machine, in memory the server reads (graphics/x11_frame.h): no copy at all;
// elsewhere it is copied into the window's surface: one copy of the frame, handed to the window system,
// with no GPU pipeline to start or feed. A picture the window scales (a scaled window, full screen in a
// screen mode of another size, a window the window system gave another size) goes through SDL's renderer,
// on the GPU where there is one, nearest-neighbour so that pixels stay crisp. A window uses one or the
// other, never both: it starts with its surface when the sizes match and moves to the renderer for good
// once they do not.
#pragma once
#include <SDL2/SDL.h>

#include <memory>

#include "graphics/x11_frame.h"

class Canvas;
struct PixelFormat;

class Presentation {
public:
    // The way to show a width x height display in format. The window already has its size and mode;
    // scaled: the picture is stretched to the window whatever its size (a scaled window); keepShape: a
    // picture scaled to the window keeps its shape with black bars around it (full screen). Null when the
    // window can show it neither way.
    static std::unique_ptr<Presentation> open(SDL_Window* window, int width, int height, const PixelFormat& format,
                                              bool scaled, bool keepShape);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Memory the window shows from, for a window display to draw its buffers in (Canvas::pitchFor bytes a
    // row); null when the window copies frames from anywhere.
    std::shared_ptr<uint8_t> framePixels() const;

    // Shows the pixels; false when the window refused them.
    bool show(const Canvas& front);
    // Whether showing can wait for the screen's vertical blank: the renderer's vertical sync, where it works.
    bool waitsForBlankWhenAsked() const { return vsyncWorks_; }
    // Makes the next frames wait for the vertical blank, or not, where showing can.
    void setWaitForBlank(bool on);

private:
    Presentation(SDL_Window* window, int width, int height, Uint32 format, bool keepShape);
    bool shownAtOwnSize() const;
    bool openRenderer();
    bool showOnSurface(const Canvas& front);
    bool showShared(const Canvas& front);
    bool showThroughRenderer(const Canvas& front);

    SDL_Window* window_;
    int width_, height_;
    Uint32 format_;
    bool keepShape_;
    std::unique_ptr<X11Frame> sharedFrame_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool vsyncOn_ = false;
    bool vsyncWorks_ = false;
};
