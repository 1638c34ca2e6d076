// A sound decoded whole into memory, shared by every play of it.
#pragma once
#include <memory>
#include <vector>

#include "audio/engine/file_bytes.h"

namespace sound {

struct SampleData {
    std::vector<float> samples;  // interleaved frames
    int channels = 1;            // 1 or 2
    int frames = 0;
    int rate = 44100;            // the frequency it was recorded at
};

// Null when the bytes are no sound this engine knows, hold no frame, or decode to more than fits.
std::shared_ptr<const SampleData> decodeSample(std::shared_ptr<const FileBytes> bytes, bool rawPcm);

}  // namespace sound
