#include "graphics/presentation.h"

#include "graphics/canvas.h"

namespace {

Uint32 sdlFormat(const PixelFormat& format) {
    switch (format.depth) {
        case 16: return SDL_PIXELFORMAT_RGB565;
        case 24: return SDL_PIXELFORMAT_BGR24;  // blue at the lowest address
        default: return SDL_PIXELFORMAT_RGB888;
    }
}

// 5-6-5 pixels widened to 8-8-8 as a GPU samples them (each channel c of n bits to the nearest of
// c x 255 / (2^n - 1)), so that a 16-bit picture shows the colours it showed through the renderer.
void widen565(const Canvas& front, SDL_Surface* surface) {
    static const struct Tables {
        uint32_t red[32], green[64], blue[32];
        Tables() {
            for (uint32_t c = 0; c < 32; ++c) {
                uint32_t wide = (c * 255 + 15) / 31;
                red[c] = wide << 16;
                blue[c] = wide;
            }
            for (uint32_t c = 0; c < 64; ++c) green[c] = (c * 255 + 31) / 63 << 8;
        }
    } tables;
    for (int y = 0; y < front.height(); ++y) {
        const auto* from = reinterpret_cast<const uint16_t*>(front.pixelAddress(0, y));
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < front.width(); ++x) {
            uint32_t pixel = from[x];
            to[x] = tables.red[pixel >> 11] | tables.green[pixel >> 5 & 63] | tables.blue[pixel & 31];
        }
    }
}

}  // namespace

std::unique_ptr<Presentation> Presentation::open(SDL_Window* window, int width, int height,
                                                 const PixelFormat& format, bool scaled, bool keepShape) {
    std::unique_ptr<Presentation> presentation(new Presentation(window, width, height, sdlFormat(format), keepShape));
    // SDL would otherwise make the window's surface a texture of a renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!scaled && presentation->shownAtOwnSize()) {
        if (presentation->format_ == SDL_PIXELFORMAT_RGB888)
            presentation->sharedFrame_ = X11Frame::open(window, width, height, int(Canvas::pitchFor(width, format)));
        if (presentation->sharedFrame_ || SDL_GetWindowSurface(window)) return presentation;
    }
    if (!presentation->openRenderer()) return nullptr;
    return presentation;
}

Presentation::Presentation(SDL_Window* window, int width, int height, Uint32 format, bool keepShape)
    : window_(window), width_(width), height_(height), format_(format), keepShape_(keepShape) {}

Presentation::~Presentation() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

std::shared_ptr<uint8_t> Presentation::framePixels() const {
    return sharedFrame_ ? sharedFrame_->pixels() : nullptr;
}

bool Presentation::shownAtOwnSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    return width == width_ && height == height_;
}

bool Presentation::openRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A renderer on the GPU makes SDL create the window anew, which puts it where SDL first placed it.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    SDL_SetWindowPosition(window_, x, y);
    texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) return false;
    if (keepShape_) SDL_RenderSetLogicalSize(renderer_, width_, height_);
    if (SDL_RenderSetVSync(renderer_, 1) == 0) {
        SDL_RendererInfo info;
        vsyncWorks_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        vsyncOn_ = true;
    }
    return true;
}

bool Presentation::show(const Canvas& front) {
    if (!renderer_) {
        if (shownAtOwnSize()) return showShared(front) || showOnSurface(front);
        if (!openRenderer()) return false;
    }
    return showThroughRenderer(front);
}

void Presentation::setWaitForBlank(bool on) {
    if (!renderer_ || vsyncOn_ == on) return;
    vsyncOn_ = on;
    SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

// The frame the server reads where the front buffer was drawn in it.
bool Presentation::showShared(const Canvas& front) {
    return sharedFrame_ && front.pixels() == sharedFrame_->pixels().get() && sharedFrame_->show();
}

// The frame copied into the window's own surface (the window system's shared memory where it has it),
// converted where the window's pixels are of another format.
bool Presentation::showOnSurface(const Canvas& front) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w < front.width() || surface->h < front.height()) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool ok = true;
    Uint32 target = surface->format->format;
    if (format_ == SDL_PIXELFORMAT_RGB565 && (target == SDL_PIXELFORMAT_RGB888 || target == SDL_PIXELFORMAT_ARGB8888))
        widen565(front, surface);
    else
        ok = SDL_ConvertPixels(front.width(), front.height(), format_, front.pixels(), front.pitch(), target,
                               surface->pixels, surface->pitch) == 0;
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window_) == 0 && ok;
}

// The frame as a streaming texture that the renderer stretches over the window.
bool Presentation::showThroughRenderer(const Canvas& front) {
    bool ok = SDL_UpdateTexture(texture_, nullptr, front.pixels(), front.pitch()) == 0;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    ok = SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0 && ok;
    SDL_RenderPresent(renderer_);
    return ok;
}
