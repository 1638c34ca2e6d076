#include "graphics/collision_mask.h"

#include <algorithm>

void CollisionMask::build(const uint8_t* pixels, int pitch, const PixelFormat& format, uint32_t key) {
    words_.assign(static_cast<size_t>(wordsPerRow_) * height_, 0);
    update({0, 0, width_, height_}, pixels, pitch, format, key);
}

void CollisionMask::update(const IntRect& rect, const uint8_t* pixels, int pitch, const PixelFormat& format,
                           uint32_t key) {
    IntRect r = rect.intersect({0, 0, width_, height_});
    if (r.empty() || !built()) return;
    ready_ = false;
    const int bpp = format.bytesPerPixel;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* pixelRow = pixels + y * pitch;
        uint64_t* words = words_.data() + y * wordsPerRow_;
        for (int w = r.left / 64; w < (r.right + 63) / 64; ++w) {
            // Each half of a word 32 columns at a time, so that the shifts stay within one register.
            uint32_t halves[2] = {0, 0};
            for (int x = w * 64; x < std::min(w * 64 + 64, width_); ++x)
                halves[x / 32 % 2] |= uint32_t((format.load(pixelRow + x * bpp) & 0x00FFFFFF) != key) << x % 32;
            words[w] = uint64_t(halves[1]) << 32 | halves[0];
        }
    }
}

void CollisionMask::refreshBox() {
    // One pass: the rows that hold a bit, and every row's words ORed together for the columns.
    std::vector<uint64_t> columns(wordsPerRow_, 0);
    int top = height_, bottom = 0;
    for (int y = 0; y < height_; ++y) {
        uint64_t any = 0;
        for (int w = 0; w < wordsPerRow_; ++w) {
            columns[w] |= row(y)[w];
            any |= row(y)[w];
        }
        if (any) top = std::min(top, y), bottom = y + 1;
    }
    constexpr int far = 1 << 29;  // beyond any canvas size and any sum of two
    box_ = {far, far, -far, -far};
    if (top < bottom) {
        auto first = std::find_if(columns.begin(), columns.end(), [](uint64_t w) { return w != 0; });
        auto last = std::find_if(columns.rbegin(), columns.rend(), [](uint64_t w) { return w != 0; });
        int left = int(first - columns.begin()) * 64 + __builtin_ctzll(*first);
        int right = int(columns.rend() - last - 1) * 64 + 64 - __builtin_clzll(*last);
        box_ = {left, top, right, bottom};
    }
    ready_ = true;
}
