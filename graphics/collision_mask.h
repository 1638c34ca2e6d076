// A canvas's one-bit collision mask: rows of 64-bit words, bit x % 64 of word x / 64 of row y set where
// pixel (x, y) differs in RGB from the mask colour, bits past the width 0. It also keeps its opaque box, the
// smallest rectangle holding every set bit, so that a collision test never visits rows and columns that
// hold nothing (and rejects frames whose boxes miss without reading a row).
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/pixel_format.h"
#include "graphics/rect.h"

class CollisionMask {
public:
    explicit CollisionMask(int width, int height) : width_(width), height_(height), wordsPerRow_((width + 63) / 64) {}

    // Built on the first test of its canvas, and from then on updated as the canvas changes.
    bool built() const { return !words_.empty(); }
    // Built and its box current: a test may read it as it is.
    bool ready() const { return ready_; }

    // Makes the bits of the pixels in rect (each of the canvas's rows is pitch bytes after the one before it,
    // the first at pixels) again; building the mask first makes every row. The box is made again before the
    // next test (refreshBox).
    void update(const IntRect& rect, const uint8_t* pixels, int pitch, const PixelFormat& format, uint32_t key);
    void build(const uint8_t* pixels, int pitch, const PixelFormat& format, uint32_t key);
    // Finds the box again after updates; the mask is then ready.
    void refreshBox();

    const uint64_t* row(int y) const { return words_.data() + y * wordsPerRow_; }
    int wordsPerRow() const { return wordsPerRow_; }
    // The opaque box; with no bit set, left and top are past right and bottom by far, so that it meets no
    // other box however far that is moved.
    const IntRect& box() const { return box_; }

private:
    int width_, height_, wordsPerRow_;
    std::vector<uint64_t> words_;
    IntRect box_;
    bool ready_ = false;
};
