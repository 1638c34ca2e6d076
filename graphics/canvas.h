// A canvas: every drawing target (display buffers, image frames, font atlases, the console line). It owns
// its pixels in one of the pixel formats and adds nested locking, a drawing origin, a clipping viewport,
// an image handle, the drawing, clear and mask colours, the current font, a modification counter, a
// lazily built collision mask and, for image frames, the opaque spans that keyed drawing copies.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/collision_mask.h"
#include "graphics/opaque_spans.h"
#include "graphics/pixel_format.h"
#include "graphics/rect.h"

struct Font;

class Canvas {
public:
    // The most memory one picture may take: a canvas alone, or all the frames of an image together.
    static constexpr int64_t largestPictureBytes = int64_t(1) << 29;
    // The memory a canvas of this size takes, its pixels and its own record; more than largestPictureBytes
    // for any size too large to make.
    static int64_t footprint(int width, int height, const PixelFormat& format);

    // Bytes from the start of one row to the next: rows start on 16-byte boundaries, so that fills and
    // copies can use aligned vector stores.
    static int64_t pitchFor(int width, const PixelFormat& format);
    // Null when the size is not positive, is over largestPictureBytes or the pixels cannot be allocated.
    static Canvas* create(int width, int height, const PixelFormat& format, int flags = 0);
    // A canvas cleared to black over pixels made elsewhere (memory the window system reads), pitchFor bytes
    // a row, at least height rows; the canvas keeps them alive.
    static Canvas* createOver(int width, int height, const PixelFormat& format, std::shared_ptr<uint8_t> pixels);
    // A second canvas over the pixels of owner (a windowed display's back buffer), with state of its own;
    // it keeps the pixels alive too.
    static Canvas* createSharing(const Canvas& owner);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return bounds_.right; }
    int height() const { return bounds_.bottom; }
    const IntRect& bounds() const { return bounds_; }
    const PixelFormat& format() const { return format_; }
    int flags() const { return flags_; }

    // Nested locking: only the outermost pair counts; unlocking after changes refreshes a collision mask.
    bool lock();
    void unlock();
    int lockCount() const { return lockCount_; }
    // The pixels live in memory for the canvas's whole life, so an address is valid locked or not. A change
    // made through an address must be counted (countChange, markModified), or drawing the canvas misses it.
    uint8_t* pixelAddress(int x, int y) const { return pixels_ + y * pitch_ + x * format_.bytesPerPixel; }
    int pitch() const { return pitch_; }
    // The pixels outside any lock, for the display's presentation and the blitters.
    uint8_t* pixels() const { return pixels_; }

    void markModified(const IntRect& rect);
    int modCount() const { return modCount_; }
    // Counts a change of row y made through a pixel address (the outermost unlock then refreshes the mask).
    void countChange(int y) {
        ++modCount_;
        if (spans_) spans_->rowsChanged(y, y + 1);
    }

    // Surface coordinates, no origin, no clipping; the canvas must be locked.
    void setPixelFast(int x, int y, uint32_t argb) {
        format_.store(pixelAddress(x, y), argb);
        countChange(y);
    }
    uint32_t getPixelFast(int x, int y) const { return format_.load(pixelAddress(x, y)); }

    void setOrigin(int x, int y) { originX_ = x; originY_ = y; }
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    void setHandle(int x, int y) { handleX_ = x; handleY_ = y; }
    int handleX() const { return handleX_; }
    int handleY() const { return handleY_; }
    // The viewport becomes the part of the rectangle inside the canvas; false (and an empty viewport) when
    // none of it is.
    bool setViewport(int x, int y, int width, int height);
    const IntRect& viewport() const { return viewport_; }

    void setColor(uint32_t argb);
    uint32_t color() const { return format_.toArgb(colorPixel_); }
    uint32_t colorArgb() const { return colorArgb_; }
    uint32_t colorPixel() const { return colorPixel_; }
    void setClsColor(uint32_t argb) { clsPixel_ = format_.toPixel(argb | 0xFF000000); }
    uint32_t clsPixel() const { return clsPixel_; }
    void setMaskColor(uint32_t argb) { maskPixel_ = format_.toPixel(argb); }
    uint32_t maskColor() const { return format_.toArgb(maskPixel_); }
    uint32_t maskPixel() const { return maskPixel_; }
    void setFont(Font* font) { font_ = font; }
    Font* font() const { return font_; }

    // Fills a rectangle (surface coordinates, clipped to the bounds) with a pixel value; the caller counts it
    // with markModified.
    void fill(const IntRect& rect, uint32_t pixel);
    // Copies a width x height area of source at (sourceX, sourceY) to (x, y) in drawing coordinates: the
    // origin is added, the source's handle subtracted, the viewport and the source's bounds clip. Keyed
    // (solid false) copies leave the target unchanged where the source equals its mask pixel.
    void blit(int x, int y, const Canvas& source, int sourceX, int sourceY, int width, int height, bool solid);

    // The collision mask (graphics/collision_mask.h), built on first use and kept current from then on.
    const CollisionMask& collisionMask() {
        if (!mask_.ready()) prepareCollisionMask();
        return mask_;
    }
    // The mask when it can be read as it is, else null (collisionMask then makes it ready): the collision
    // commands' quick path, which calls nothing.
    const CollisionMask* readyCollisionMask() const { return mask_.ready() ? &mask_ : nullptr; }
    void updateMask(const IntRect& rect);

    // Keyed drawing of this canvas (an image frame, drawn many times) copies runs of opaque pixels: the
    // spans are made now and kept current by every change counted on the canvas.
    void keepOpaqueSpans();
    bool keepsOpaqueSpans() const { return spans_ != nullptr; }

    // Full-screen flipping exchanges the pixels of the front and back canvases.
    void swapPixels(Canvas& other);

private:
    Canvas(int width, int height, const PixelFormat& format, int flags, std::shared_ptr<uint8_t> memory, int pitch);
    void prepareCollisionMask();

    int flags_;
    PixelFormat format_;
    std::shared_ptr<uint8_t> memory_;  // shared by the canvases over the same pixels
    uint8_t* pixels_;
    int pitch_;
    int modCount_ = 0;
    int lockCount_ = 0;
    int modCountAtLock_ = 0;
    CollisionMask mask_;
    std::unique_ptr<OpaqueSpans> spans_;  // refreshed by keyed draws, which take the canvas as a const source
    IntRect bounds_;
    Font* font_ = nullptr;
    IntRect viewport_;
    int originX_ = 0, originY_ = 0;
    int handleX_ = 0, handleY_ = 0;
    uint32_t maskPixel_;
    uint32_t colorPixel_;
    uint32_t colorArgb_;
    uint32_t clsPixel_;
};
