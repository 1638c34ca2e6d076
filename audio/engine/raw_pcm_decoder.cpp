// Headerless sound data: 16-bit signed little-endian stereo at 44.1 kHz, the layout of CD audio.
#include <algorithm>
#include <cstdint>

#include "audio/engine/decoder.h"

namespace sound {

namespace {

class RawPcmDecoder final : public Decoder {
public:
    explicit RawPcmDecoder(std::shared_ptr<const FileBytes> bytes) : bytes_(std::move(bytes)) {
        channels_ = 2;
        rate_ = 44100;
    }

    int read(float* out, int frames) override {
        // Trailing bytes short of a whole frame are never read: a 4003-byte file holds 1000
        // frames.
        size_t total = bytes_->size() / bytesPerFrame;
        // At the end count is 0, which Decoder::read reports as the end.
        size_t count = std::min(static_cast<size_t>(frames), total - frame_);
        const unsigned char* in = bytes_->data() + frame_ * bytesPerFrame;
        for (size_t i = 0; i < count * 2; ++i) {
            // Low byte first, then cast to signed: bytes 0 and 128 give -32768, which maps to
            // -1.0, while 32767 maps just below 1.0.
            auto value = static_cast<int16_t>(in[i * 2] | (in[i * 2 + 1] << 8));
            out[i] = value / 32768.0f;
        }
        frame_ += count;
        return static_cast<int>(count);
    }

    bool rewind() override {
        frame_ = 0;
        return true;
    }

    // Fewer than 4 bytes hold no whole frame, so openRawPcmDecoder gives null for them.
    bool empty() const { return bytes_->size() < bytesPerFrame; }

private:
    static constexpr size_t bytesPerFrame = 4;
    std::shared_ptr<const FileBytes> bytes_;
    size_t frame_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> openRawPcmDecoder(std::shared_ptr<const FileBytes> bytes) {
    auto decoder = std::make_unique<RawPcmDecoder>(std::move(bytes));
    if (decoder->empty()) return nullptr;
    return decoder;
}

}  // namespace sound
