// The largest movie frames decoded: up to 4096 pixels a side and the area of 4096 x 2304, so that a
// hostile header cannot make the decoders or the frame canvas allocate more than a 32-bit process holds.
#pragma once
#include <cstdint>

namespace movie_limits {

constexpr int largestSide = 4096;
constexpr int64_t largestFramePixels = int64_t(4096) * 2304;

inline bool acceptableFrame(int width, int height) {
    return width > 0 && height > 0 && width <= largestSide && height <= largestSide &&
           int64_t(width) * height <= largestFramePixels;
}

}  // namespace movie_limits
