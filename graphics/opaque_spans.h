// The opaque spans of a sprite: for every row, the runs of pixels that differ from the mask pixel, so that
// keyed drawing copies whole runs and never compares a pixel. Rows are noted as they change and made again
// at the next refresh (before the next keyed draw); a new mask pixel makes every row again.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/blitters.h"

class OpaqueSpans {
public:
    // Every row is to be made at the first refresh.
    OpaqueSpans(int width, int height);

    // Rows top .. bottom - 1 changed.
    void rowsChanged(int top, int bottom) {
        if (top < changedTop_) changedTop_ = top;
        if (bottom > changedBottom_) changedBottom_ = bottom;
    }
    // Brings the spans up to date with the pixels (the first row at pixels, rows pitch bytes apart) and the
    // mask pixel.
    void refresh(const uint8_t* pixels, int pitch, int bytesPerPixel, uint32_t maskPixel) {
        if (changedTop_ < changedBottom_ || maskPixel != maskPixel_) remake(pixels, pitch, bytesPerPixel, maskPixel);
    }
    SpanRows rows() const { return {spans_.data(), first_.data(), rowBytes_}; }

private:
    void remake(const uint8_t* pixels, int pitch, int bytesPerPixel, uint32_t maskPixel);

    int width_, height_;
    int rowBytes_ = 0;
    std::vector<PixelSpan> spans_;
    std::vector<uint32_t> first_;  // height + 1 entries: row y's spans start at first_[y]
    int changedTop_, changedBottom_;
    uint32_t maskPixel_ = 0;
};
