// Canvas fills and copies against SDL's software blitter and against memset/memcpy of the same bytes:
// Cls/Rect fills, solid copies and colour-keyed copies of 32 x 32, 64 x 48 and 640 x 480 areas in a
// 32-bit canvas. Prints nanoseconds per operation and the ratio SDL time / canvas time (above 1: faster
// than SDL).
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/canvas.h"

namespace {

constexpr int screenWidth = 640, screenHeight = 480;
constexpr uint32_t key = 0x00000000;

double nanosecondsPerRun(const std::function<void(int)>& run) {
    using Clock = std::chrono::steady_clock;
    int runs = 1;
    for (;;) {
        auto start = Clock::now();
        for (int i = 0; i < runs; ++i) run(i);
        double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        if (elapsed > 2e8) return elapsed / runs;
        runs *= 2;
    }
}

// A sprite with a round opaque middle on a transparent (key colour) background, as game sprites are.
uint32_t spritePixel(int x, int y, int w, int h) {
    int dx = 2 * x - w, dy = 2 * y - h;
    bool inside = dx * dx * h * h + dy * dy * w * w < w * w * h * h;
    return inside ? 0x00102030u + uint32_t(x * 7 + y * 13) : key;
}

struct Sizes {
    int w, h;
};

// Positions spread over the screen so that no alignment is favoured.
int placeX(int i, int w) { return w >= screenWidth ? 0 : (i * 37) % (screenWidth - w); }
int placeY(int i, int h) { return h >= screenHeight ? 0 : (i * 53) % (screenHeight - h); }

void report(const char* what, Sizes s, double ours, double sdl, double bound) {
    std::printf("%-12s %4dx%-4d  canvas %10.0f ns  SDL %10.0f ns  mem %10.0f ns   SDL/canvas %5.2f   mem/canvas %5.2f\n",
                what, s.w, s.h, ours, sdl, bound, sdl / ours, bound / ours);
}

}  // namespace

int main() {
    SDL_Init(0);
    PixelFormat format = PixelFormat::xrgb8888();
    std::unique_ptr<Canvas> screen(Canvas::create(screenWidth, screenHeight, format));
    SDL_Surface* sdlScreen = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_RGB888);
    std::vector<uint8_t> memTarget(size_t(screenWidth) * screenHeight * 4), memSource(memTarget.size());

    std::printf("32-bit canvas against SDL %d.%d.%d software blits\n", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    for (Sizes s : {Sizes{32, 32}, Sizes{64, 48}, Sizes{640, 480}}) {
        std::unique_ptr<Canvas> sprite(Canvas::create(s.w, s.h, format));
        SDL_Surface* sdlSprite = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_RGB888);
        sprite->lock();
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                uint32_t p = spritePixel(x, y, s.w, s.h);
                sprite->setPixelFast(x, y, p);
                std::memcpy(static_cast<uint8_t*>(sdlSprite->pixels) + y * sdlSprite->pitch + x * 4, &p, 4);
            }
        sprite->unlock();
        size_t rowBytes = size_t(s.w) * 4;

        double ours = nanosecondsPerRun([&](int i) {
            screen->fill(IntRect::sized(placeX(i, s.w), placeY(i, s.h), s.w, s.h), 0x00336699);
        });
        double sdl = nanosecondsPerRun([&](int i) {
            SDL_Rect r{placeX(i, s.w), placeY(i, s.h), s.w, s.h};
            SDL_FillRect(sdlScreen, &r, 0x00336699);
        });
        double bound = nanosecondsPerRun([&](int i) {
            uint8_t* at = memTarget.data() + (size_t(placeY(i, s.h)) * screenWidth + placeX(i, s.w)) * 4;
            for (int y = 0; y < s.h; ++y) std::memset(at + size_t(y) * screenWidth * 4, 0x66, rowBytes);
        });
        report("fill", s, ours, sdl, bound);

        ours = nanosecondsPerRun([&](int i) { screen->blit(placeX(i, s.w), placeY(i, s.h), *sprite, 0, 0, s.w, s.h, true); });
        SDL_SetColorKey(sdlSprite, SDL_FALSE, 0);
        sdl = nanosecondsPerRun([&](int i) {
            SDL_Rect r{placeX(i, s.w), placeY(i, s.h), s.w, s.h};
            SDL_BlitSurface(sdlSprite, nullptr, sdlScreen, &r);
        });
        bound = nanosecondsPerRun([&](int i) {
            uint8_t* at = memTarget.data() + (size_t(placeY(i, s.h)) * screenWidth + placeX(i, s.w)) * 4;
            for (int y = 0; y < s.h; ++y) std::memcpy(at + size_t(y) * screenWidth * 4, memSource.data() + y * rowBytes, rowBytes);
        });
        report("solid copy", s, ours, sdl, bound);

        ours = nanosecondsPerRun([&](int i) { screen->blit(placeX(i, s.w), placeY(i, s.h), *sprite, 0, 0, s.w, s.h, false); });
        SDL_SetColorKey(sdlSprite, SDL_TRUE, key);
        sdl = nanosecondsPerRun([&](int i) {
            SDL_Rect r{placeX(i, s.w), placeY(i, s.h), s.w, s.h};
            SDL_BlitSurface(sdlSprite, nullptr, sdlScreen, &r);
        });
        report("keyed copy", s, ours, sdl, bound);
        SDL_FreeSurface(sdlSprite);
    }
    SDL_FreeSurface(sdlScreen);
    SDL_Quit();
    return 0;
}
