// One mixing channel: plays a sample or a stream at its own frequency, volume and pan, resampled to the
// output rate by linear interpolation. Used only by the mixing thread.
#pragma once
#include <cstdint>
#include <memory>

#include "audio/engine/sample_data.h"
#include "audio/engine/stream_source.h"

namespace sound {

struct VoiceSettings {
    int frequency = 44100;  // Hz
    int volume = 255;       // 0 … 255
    int pan = 128;          // 0 left … 255 right
    bool loop = false;      // samples only
};

class Voice {
public:
    void startSample(uint32_t tag, std::shared_ptr<const SampleData> sample, const VoiceSettings& settings);
    void startStream(uint32_t tag, std::shared_ptr<StreamSource> stream, const VoiceSettings& settings);
    void clear();  // lets go of its sound

    uint32_t tag() const { return tag_; }
    void setPaused(bool paused) { paused_ = paused; }
    void setFrequency(int hertz);
    void setVolume(int volume);
    void setPan(int pan);

    // Adds the next frames of this voice to out (interleaved stereo); false once its sound has ended.
    bool mix(float* out, int frames, int outputRate);

private:
    void start(uint32_t tag, const VoiceSettings& settings);
    void updateGains();
    bool mixSample(float* out, int frames);
    bool mixStream(float* out, int frames);

    uint32_t tag_ = 0;
    std::shared_ptr<const SampleData> sample_;
    std::shared_ptr<StreamSource> stream_;
    uint64_t position_ = 0;  // source frames, 32.32 fixed point
    uint64_t step_ = 0;      // source frames per output frame, 32.32 fixed point
    int frequency_ = 44100;
    int stepRate_ = 0;       // the output rate step_ was worked out for
    int volume_ = 255;
    int pan_ = 128;
    float left_ = 1, right_ = 1;
    bool loop_ = false;
    bool paused_ = false;
};

}  // namespace sound
