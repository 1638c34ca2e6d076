// Keeps a loud mix inside full scale without the harsh edge of hard clipping: levels up to the knee pass
// unchanged, and above it they bend smoothly towards full scale.
#pragma once
#include <cmath>

namespace sound {

constexpr float softClipKnee = 0.8f;

inline float softClip(float value) {
    float magnitude = std::fabs(value);
    if (magnitude <= softClipKnee) return value;
    constexpr float headroom = 1.0f - softClipKnee;
    float bent = softClipKnee + headroom * std::tanh((magnitude - softClipKnee) / headroom);
    return value < 0 ? -bent : bent;
}

}  // namespace sound
