/*
 * Keeps up to 2048 decoded frames, interleaved with the decoder's channel count. restart() rewinds
 * and refills the window, and slideTo() moves it forward by keeping the tail or by reading past
 * frames and dropping them. ended_ becomes true once the decoder gives zero frames, or when the
 * rewind fails.
 */
#include "audio/engine/stream_source.h"

#include <algorithm>

namespace sound {

namespace {
constexpr int windowFrames = 2048;
}

StreamSource::StreamSource(std::unique_ptr<Decoder> decoder)
    : decoder_(std::move(decoder)), window_(static_cast<size_t>(windowFrames) * decoder_->channels()) {}

void StreamSource::restart() {
    // When the rewind fails, the stream counts as ended, the window stays empty and the stream has
    // no frames.
    ended_ = !decoder_->rewind();
    frames_ = 0;
    fill();
}

bool StreamSource::slideTo(uint32_t first) {
    int channels = decoder_->channels();
    if (first < static_cast<uint32_t>(frames_)) {
        // If first is 1500 and the window holds 2048 frames, the last 548 frames move to the front
        // and fill() then decodes up to 1500 more.
        std::copy(window_.begin() + first * channels, window_.begin() + frames_ * channels, window_.begin());
        frames_ -= static_cast<int>(first);
    } else {
        // Frames beyond the window are read into it and thrown away until the skip is used up or
        // the decoder runs dry.
        uint32_t skip = first - static_cast<uint32_t>(frames_);
        frames_ = 0;
        while (skip > 0 && !ended_) {
            int got = decoder_->read(window_.data(), static_cast<int>(std::min<uint32_t>(skip, windowFrames)));
            if (got == 0) ended_ = true;
            skip -= static_cast<uint32_t>(got);
        }
    }
    fill();
    return frames_ > 0;
}

void StreamSource::fill() {
    int channels = decoder_->channels();
    while (frames_ < windowFrames && !ended_) {
        int got = decoder_->read(window_.data() + frames_ * channels, windowFrames - frames_);
        if (got == 0) ended_ = true;
        frames_ += got;
    }
}

}  // namespace sound
