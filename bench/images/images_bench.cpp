// Speed of sprite drawing and pixel-exact collisions, side by side with references in one run:
// DrawImage (keyed) and DrawBlock of 32 x 32 and 64 x 48 frames into a 640 x 480 buffer against
// SDL_BlitSurface on the same pixels (colour key set, plain and RLE-accelerated), and ImagesCollide of two
// 64 x 64 frames over many offsets against a straightforward pixel-by-pixel test. Prints each time and
// the ratio (reference time / our time: above 1 means faster than the reference).
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_state.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"

namespace {

constexpr int bufferWidth = 640, bufferHeight = 480;

// Nanoseconds per operation of ours and of the reference: runs of the two alternate, and the fastest run of
// each counts, so that a busy machine slows neither side alone.
struct Timing {
    double ours, reference;
};

double secondsOf(const std::function<void()>& body) {
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Timing timeSideBySide(int operations, const std::function<void()>& ours, const std::function<void()>& reference) {
    double bestOurs = 1e300, bestReference = 1e300;
    for (int round = 0; round < 15; ++round) {
        bestOurs = std::min(bestOurs, secondsOf(ours));
        bestReference = std::min(bestReference, secondsOf(reference));
    }
    return {bestOurs * 1e9 / operations, bestReference * 1e9 / operations};
}

void report(const char* what, const char* reference, Timing t) {
    std::printf("%-22s %8.1f ns   %-26s %8.1f ns   ratio %5.2f\n", what, t.ours, reference, t.reference,
                t.reference / t.ours);
}

// A sprite: a filled ellipse in several colours on black (the mask colour), as game sprites are.
int spriteImage(int width, int height) {
    int image = CreateImage(width, height, 1);
    Canvas& frame = *fromHandle<Image>(image)->frames[0];
    frame.lock();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float dx = (x + 0.5f) / width - 0.5f, dy = (y + 0.5f) / height - 0.5f;
            bool inside = dx * dx + dy * dy < 0.25f;
            frame.setPixelFast(x, y, inside ? 0xFF000000u | uint32_t(x * 2654435761u >> 8) | 0x00404040 : 0xFF000000);
        }
    frame.unlock();
    return image;
}

// An SDL surface holding the same pixels as the canvas.
SDL_Surface* surfaceOf(Canvas& canvas) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, canvas.width(), canvas.height(), 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < canvas.height(); ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, canvas.pixels() + y * canvas.pitch(),
                    size_t(canvas.width()) * 4);
    return surface;
}

struct Position {
    int x, y;
};

// Positions spread over the buffer, a few of them partly outside it.
std::vector<Position> positions(int count, int width, int height) {
    std::vector<Position> list;
    uint32_t seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        int x = int(seed >> 8) % (bufferWidth + width / 2) - width / 4;
        seed = seed * 1664525u + 1013904223u;
        int y = int(seed >> 8) % (bufferHeight + height / 2) - height / 4;
        list.push_back({x, y});
    }
    return list;
}

void benchmarkBlits(int width, int height) {
    int image = spriteImage(width, height);
    Canvas& frame = *fromHandle<Image>(image)->frames[0];
    SDL_Surface* sprite = surfaceOf(frame);
    SDL_Surface* target = surfaceOf(*gfx.currentBuffer);
    const std::vector<Position> places = positions(20000, width, height);
    int count = static_cast<int>(places.size());
    auto sdlBlits = [&] {
        for (const Position& p : places) {
            SDL_Rect to{p.x, p.y, width, height};
            SDL_BlitSurface(sprite, nullptr, target, &to);
        }
    };
    auto draw = [&](bool solid) {
        return [&places, image, solid] {
            for (const Position& p : places) (solid ? DrawBlock : DrawImage)(image, p.x, p.y, 0);
        };
    };
    char what[64];
    std::snprintf(what, sizeof what, "DrawImage %dx%d", width, height);
    SDL_SetColorKey(sprite, SDL_TRUE, 0);
    report(what, "SDL_BlitSurface keyed", timeSideBySide(count, draw(false), sdlBlits));
    SDL_SetSurfaceRLE(sprite, 1);
    report(what, "SDL_BlitSurface keyed RLE", timeSideBySide(count, draw(false), sdlBlits));
    SDL_SetSurfaceRLE(sprite, 0);
    SDL_SetColorKey(sprite, SDL_FALSE, 0);
    std::snprintf(what, sizeof what, "DrawBlock %dx%d", width, height);
    report(what, "SDL_BlitSurface solid", timeSideBySide(count, draw(true), sdlBlits));

    SDL_FreeSurface(target);
    SDL_FreeSurface(sprite);
    FreeImage(image);
}

// The straightforward test: every overlapping pixel of both frames read and compared with its mask colour.
bool collideByPixels(Canvas& a, int ax, int ay, Canvas& b, int bx, int by) {
    ax -= a.handleX(), ay -= a.handleY(), bx -= b.handleX(), by -= b.handleY();
    uint32_t maskA = a.maskColor() & 0xFFFFFF, maskB = b.maskColor() & 0xFFFFFF;
    a.lock();
    b.lock();
    bool hit = false;
    for (int y = std::max(ay, by); y < std::min(ay + a.height(), by + b.height()) && !hit; ++y)
        for (int x = std::max(ax, bx); x < std::min(ax + a.width(), bx + b.width()) && !hit; ++x)
            hit = (a.getPixelFast(x - ax, y - ay) & 0xFFFFFF) != maskA && (b.getPixelFast(x - bx, y - by) & 0xFFFFFF) != maskB;
    b.unlock();
    a.unlock();
    return hit;
}

void benchmarkCollisions() {
    int first = spriteImage(64, 64);
    int second = spriteImage(64, 64);
    Canvas& a = *fromHandle<Image>(first)->frames[0];
    Canvas& b = *fromHandle<Image>(second)->frames[0];
    std::vector<Position> offsets;
    for (int dy = -66; dy <= 66; ++dy)
        for (int dx = -66; dx <= 66; ++dx) offsets.push_back({dx, dy});
    int count = static_cast<int>(offsets.size());
    int hits = 0, hitsByPixels = 0;
    Timing t = timeSideBySide(
        count,
        [&] {
            hits = 0;
            for (const Position& o : offsets) hits += ImagesCollide(first, 100, 100, 0, second, 100 + o.x, 100 + o.y, 0);
        },
        [&] {
            hitsByPixels = 0;
            for (const Position& o : offsets) hitsByPixels += collideByPixels(a, 100, 100, b, 100 + o.x, 100 + o.y);
        });
    report("ImagesCollide 64x64", "pixel-by-pixel test", t);
    std::printf("  %d offsets, %d collisions (pixel-by-pixel: %d)\n", count, hits, hitsByPixels);
    FreeImage(first);
    FreeImage(second);
}

}  // namespace

int main() {
    gfx.display = GraphicsDisplay::create(bufferWidth, bufferHeight, PixelFormat::xrgb8888(), false);
    if (!gfx.display) {
        std::fprintf(stderr, "cannot make the display\n");
        return 1;
    }
    setCurrentBuffer(gfx.display->frontCanvas());
    benchmarkBlits(32, 32);
    benchmarkBlits(64, 48);
    benchmarkCollisions();
    freeAllImages();
    delete gfx.display;
    return 0;
}
