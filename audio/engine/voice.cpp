/*
 * Mixes one sample or stream voice into a stereo buffer. Source positions and steps are 32.32
 * fixed point, with the source frame in the high word and the fraction in the low word. Each
 * output frame is interpolated between the two source frames around the position. The step is
 * worked out again whenever the frequency or the output rate changes. When the next frame lies
 * beyond what is decoded, one boundary frame is made toward the first frame or toward silence. A
 * stream's window is slid forward instead, keeping only the fractional position.
 */
#include "audio/engine/voice.h"

#include <algorithm>

namespace sound {

namespace {

constexpr float fractionScale = 1.0f / 4294967296.0f;
// Frequencies are clamped to 0 through 256 times 44.1 kHz.
constexpr int maxFrequency = 44100 * 256;
const float silentFrame[2] = {0, 0};

// The low 32 bits of the position give the fraction as a float from 0 up to just under 1.
float fraction(uint64_t position) { return static_cast<uint32_t>(position) * fractionScale; }

// Adds one output frame interpolated between source frames a and b.
template <int Channels>
inline void addFrame(const float* a, const float* b, float t, float* out, float left, float right) {
    if (Channels == 1) {
        float value = a[0] + (b[0] - a[0]) * t;
        out[0] += value * left;
        out[1] += value * right;
    } else {
        out[0] += (a[0] + (b[0] - a[0]) * t) * left;
        out[1] += (a[1] + (b[1] - a[1]) * t) * right;
    }
}

// Mixes while both frames to interpolate lie inside span; the count of output frames made.
template <int Channels>
int resampleInside(const float* span, int spanFrames, uint64_t& position, uint64_t step, float* out, int frames,
                   float left, float right) {
    int made = 0;
    // Stopping at the last frame's index keeps a + Channels inside the span. With 100 frames, the
    // loop runs while the position is under 99.0.
    uint64_t limit = static_cast<uint64_t>(spanFrames - 1) << 32;
    while (made < frames && position < limit) {
        const float* a = span + static_cast<uint32_t>(position >> 32) * Channels;
        addFrame<Channels>(a, a + Channels, fraction(position), out + made * 2, left, right);
        position += step;
        ++made;
    }
    return made;
}

int resample(int channels, const float* span, int spanFrames, uint64_t& position, uint64_t step, float* out,
             int frames, float left, float right) {
    // A span of fewer than two frames has no pair to interpolate between, so the caller's boundary
    // handling deals with it.
    if (spanFrames < 2) return 0;
    if (channels == 1) return resampleInside<1>(span, spanFrames, position, step, out, frames, left, right);
    return resampleInside<2>(span, spanFrames, position, step, out, frames, left, right);
}

void addBoundaryFrame(int channels, const float* a, const float* b, float t, float* out, float left, float right) {
    if (channels == 1) addFrame<1>(a, b, t, out, left, right);
    else addFrame<2>(a, b, t, out, left, right);
}

}  // namespace

void Voice::start(uint32_t tag, const VoiceSettings& settings) {
    tag_ = tag;
    position_ = 0;
    loop_ = settings.loop;
    paused_ = false;
    volume_ = settings.volume;
    pan_ = settings.pan;
    // Zeroed so the first mix works out step_; setFrequency zeroes it too, and this happens before
    // updateGains.
    stepRate_ = 0;
    setFrequency(settings.frequency);
    updateGains();
}

void Voice::startSample(uint32_t tag, std::shared_ptr<const SampleData> sample, const VoiceSettings& settings) {
    stream_.reset();
    sample_ = std::move(sample);
    start(tag, settings);
}

void Voice::startStream(uint32_t tag, std::shared_ptr<StreamSource> stream, const VoiceSettings& settings) {
    sample_.reset();
    stream_ = std::move(stream);
    stream_->restart();
    start(tag, settings);
    // Set after start() because start() copies settings.loop. A stream never loops, whatever the
    // settings say.
    loop_ = false;
}

void Voice::clear() {
    tag_ = 0;
    sample_.reset();
    stream_.reset();
}

void Voice::setFrequency(int hertz) {
    frequency_ = std::clamp(hertz, 0, maxFrequency);
    // Forces mix() to work out step_ again for the new frequency.
    stepRate_ = 0;
}

void Voice::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 255);
    updateGains();
}

void Voice::setPan(int pan) {
    pan_ = std::clamp(pan, 0, 255);
    updateGains();
}

// Balance: the centre (127 or 128) plays both sides at full volume, and panning turns the other side down.
void Voice::updateGains() {
    float gain = volume_ / 255.0f;
    // For example, pan 0 gives left at full gain and right at 0. Pan 64 leaves left at full gain
    // and turns right down to about 0.50 of it.
    left_ = gain * std::min(1.0f, (255 - pan_) / 127.0f);
    right_ = gain * std::min(1.0f, pan_ / 127.0f);
}

bool Voice::mix(float* out, int frames, int outputRate) {
    if (!tag_) return false;
    // A paused voice adds nothing but stays alive, and its position is kept.
    if (paused_) return true;
    if (stepRate_ != outputRate) {
        // step_ is the source rate over the output rate in 32.32 form. For example, 22050 Hz at a
        // 44100 output rate gives 0x80000000, half a source frame for each output frame.
        step_ = static_cast<uint64_t>(static_cast<double>(frequency_) / outputRate * 4294967296.0);
        stepRate_ = outputRate;
    }
    return sample_ ? mixSample(out, frames) : mixStream(out, frames);
}

bool Voice::mixSample(float* out, int frames) {
    const SampleData& sample = *sample_;
    const int channels = sample.channels;
    const uint64_t length = static_cast<uint64_t>(sample.frames) << 32;
    while (frames > 0) {
        int made = resample(channels, sample.samples.data(), sample.frames, position_, step_, out, frames, left_,
                            right_);
        out += made * 2;
        frames -= made;
        if (frames == 0) break;
        // Past the end, a looping sample wraps its position. For example, with 100 frames,
        // position 100.25 becomes 0.25 and the fraction is kept.
        if (position_ >= length) {
            if (!loop_) return false;
            position_ %= length;
            continue;
        }
        // The last frame leads into the first one again when looping, and into silence otherwise.
        const float* last = sample.samples.data() + (sample.frames - 1) * channels;
        const float* next = loop_ ? sample.samples.data() : silentFrame;
        // This covers a position between the last frame and the end. In a 100-frame loop at 99.5,
        // the output is halfway from frame 99 to frame 0.
        addBoundaryFrame(channels, last, next, fraction(position_), out, left_, right_);
        position_ += step_;
        out += 2;
        --frames;
    }
    return true;
}

bool Voice::mixStream(float* out, int frames) {
    StreamSource& stream = *stream_;
    const int channels = stream.channels();
    while (frames > 0) {
        int made = resample(channels, stream.window(), stream.frames(), position_, step_, out, frames, left_,
                            right_);
        out += made * 2;
        frames -= made;
        if (frames == 0) break;
        // The whole source frame the position has reached within the window.
        auto index = static_cast<uint32_t>(position_ >> 32);
        if (!stream.ended()) {
            // The window slides so that this frame becomes its first one, and only the fraction of
            // the position is kept. The voice ends when the stream has no such frame.
            if (!stream.slideTo(index)) return false;
            position_ &= 0xffffffffu;
            continue;
        }
        // Once the stream has ended, a position past its last frame means the sound is over.
        if (index >= static_cast<uint32_t>(stream.frames())) return false;
        // The stream's last frame leads into silence.
        addBoundaryFrame(channels, stream.window() + index * channels, silentFrame, fraction(position_), out,
                         left_, right_);
        position_ += step_;
        out += 2;
        --frames;
    }
    return true;
}

}  // namespace sound
