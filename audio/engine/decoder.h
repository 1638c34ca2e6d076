// Decoders turn the bytes of a sound file into float frames, one format family each.
#pragma once
#include <memory>

#include "audio/engine/file_bytes.h"

namespace sound {

class Decoder {
public:
    virtual ~Decoder() = default;
    int channels() const { return channels_; }  // 1 or 2
    int rate() const { return rate_; }          // frames per second
    // Decodes up to frames frames, interleaved; the count decoded, 0 at the end or on a damaged file.
    virtual int read(float* out, int frames) = 0;
    virtual bool rewind() = 0;

protected:
    int channels_ = 0;
    int rate_ = 0;
};

// Recognises the format from the bytes; rawPcm takes unrecognised bytes as 16-bit stereo 44.1 kHz PCM.
// Null when the bytes are no sound this engine knows.
std::unique_ptr<Decoder> openDecoder(std::shared_ptr<const FileBytes> bytes, bool rawPcm);

// One decoder per family; openDecoder chooses among them.
std::unique_ptr<Decoder> openSndfileDecoder(std::shared_ptr<const FileBytes> bytes);
std::unique_ptr<Decoder> openMpegDecoder(std::shared_ptr<const FileBytes> bytes);
std::unique_ptr<Decoder> openRawPcmDecoder(std::shared_ptr<const FileBytes> bytes);

}  // namespace sound
