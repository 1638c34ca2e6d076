// A stream being decoded as it plays: a window of decoded frames that slides forward through the file.
// Used only by the mixing thread once it plays.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/engine/decoder.h"

namespace sound {

class StreamSource {
public:
    explicit StreamSource(std::unique_ptr<Decoder> decoder);

    int channels() const { return decoder_->channels(); }
    int rate() const { return decoder_->rate(); }
    const float* window() const { return window_.data(); }
    int frames() const { return frames_; }  // decoded frames in the window
    bool ended() const { return ended_; }   // nothing follows the window

    // Back to the first frame of the file.
    void restart();
    // Slides the window so that it starts at its frame first and decodes what follows; false when the
    // stream has no such frame.
    bool slideTo(uint32_t first);

private:
    void fill();

    std::unique_ptr<Decoder> decoder_;
    std::vector<float> window_;
    int frames_ = 0;
    bool ended_ = false;
};

}  // namespace sound
