// Half-open integer rectangles: a pixel (x, y) is inside when left <= x < right and top <= y < bottom.
#pragma once
#include <algorithm>

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    static IntRect sized(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return left >= right || top >= bottom; }
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool overlaps(const IntRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    IntRect intersect(const IntRect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
};

// Clips dest against clip and moves the edges of partner (a rectangle of the same size) by the same
// amounts; false when dest is empty or does not overlap clip.
inline bool clipWithPartner(IntRect& dest, const IntRect& clip, IntRect& partner) {
    if (dest.empty() || !dest.overlaps(clip)) return false;
    if (dest.left < clip.left) { partner.left += clip.left - dest.left; dest.left = clip.left; }
    if (dest.top < clip.top) { partner.top += clip.top - dest.top; dest.top = clip.top; }
    if (dest.right > clip.right) { partner.right -= dest.right - clip.right; dest.right = clip.right; }
    if (dest.bottom > clip.bottom) { partner.bottom -= dest.bottom - clip.bottom; dest.bottom = clip.bottom; }
    return true;
}
