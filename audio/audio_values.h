// Program values to the sound engine's units. Both conversions truncate toward zero; out-of-range and
// non-numeric values are held to the engine's range 0 … 255.
#pragma once

inline int engineRange(float scaled) {
    if (!(scaled > 0.0f)) return 0;  // also NaN
    if (scaled >= 255.0f) return 255;
    return static_cast<int>(scaled);
}

// Volume 0 (silent) … 1 (full).
inline int engineVolume(float volume) { return engineRange(volume * 255.0f); }

// Pan −1 (left), 0 (centre), +1 (right): −1 → 0, 0 → 127, +1 → 255.
inline int enginePan(float pan) { return engineRange((pan + 1.0f) * 127.5f); }
