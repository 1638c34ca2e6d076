/*
 * Keeps all rows' opaque spans in one vector, with first_ giving where each row's spans begin;
 * remake makes only the noted rows again, splices them in place of their old spans and moves the
 * later rows' starts.
 */
#include "graphics/opaque_spans.h"

#include <algorithm>
#include <climits>

// All starts at zero means no row has a span yet, and the changed range 0 .. height makes every
// row at the first refresh.
OpaqueSpans::OpaqueSpans(int width, int height)
    : width_(width), height_(height), first_(size_t(height) + 1, 0), changedTop_(0), changedBottom_(height) {}

void OpaqueSpans::remake(const uint8_t* pixels, int pitch, int bytesPerPixel, uint32_t maskPixel) {
    rowBytes_ = width_ * bytesPerPixel;
    if (maskPixel != maskPixel_) {
        maskPixel_ = maskPixel;
        changedTop_ = 0;
        changedBottom_ = height_;
    }
    int top = std::max(changedTop_, 0), bottom = std::min(changedBottom_, height_);
    changedTop_ = INT_MAX;
    changedBottom_ = INT_MIN;
    if (top >= bottom) return;

    // The changed rows' spans are made apart and put in place of their old ones; the rows below move.
    std::vector<PixelSpan> made;
    std::vector<uint32_t> counts;
    for (int y = top; y < bottom; ++y) {
        size_t before = made.size();
        findOpaqueSpans(pixels + size_t(y) * pitch, y, bytesPerPixel, width_, maskPixel, made);
        counts.push_back(uint32_t(made.size() - before));
    }
    uint32_t from = first_[top], to = first_[bottom];
    spans_.erase(spans_.begin() + from, spans_.begin() + to);
    spans_.insert(spans_.begin() + from, made.begin(), made.end());
    uint32_t at = from;
    for (int y = top; y < bottom; ++y) {
        first_[y] = at;
        at += counts[size_t(y - top)];
    }
    // Example: rows 2..3 held spans 5..8 (first_[2] is 5, first_[4] is 9) and now make 6, so moved
    // is 2 and first_[4] onward, through the total at first_[height_], grows by 2.
    int64_t moved = int64_t(made.size()) - (int64_t(to) - from);
    for (int y = bottom; y <= height_; ++y) first_[y] = uint32_t(first_[y] + moved);
}
