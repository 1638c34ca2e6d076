/*
 * Decodes a whole sound into one SampleData by reading chunkFrames frames at a time into the tail
 * of a growing vector until the decoder returns 0, then trims the unused tail.
 */
#include "audio/engine/sample_data.h"

#include "audio/engine/decoder.h"

namespace sound {

namespace {
// Decoded samples live in a 32-bit address space beside everything else: 48 Mi floats (192 MiB).
constexpr size_t maxDecodedSamples = size_t(48) << 20;
constexpr int chunkFrames = 8192;
}  // namespace

std::shared_ptr<const SampleData> decodeSample(std::shared_ptr<const FileBytes> bytes, bool rawPcm) {
    std::unique_ptr<Decoder> decoder = openDecoder(std::move(bytes), rawPcm);
    if (!decoder) return nullptr;
    auto data = std::make_shared<SampleData>();
    data->channels = decoder->channels();
    data->rate = decoder->rate();
    size_t chunkSamples = static_cast<size_t>(chunkFrames) * data->channels;
    for (;;) {
        size_t used = static_cast<size_t>(data->frames) * data->channels;
        // The cap is checked before each growth, so a sound nearing 48 Mi samples is refused even
        // if its last chunk would have been short.
        if (used + chunkSamples > maxDecodedSamples) return nullptr;
        data->samples.resize(used + chunkSamples);
        int got = decoder->read(data->samples.data() + used, chunkFrames);
        data->frames += got;
        if (got == 0) break;
    }
    if (data->frames == 0) return nullptr;
    data->samples.resize(static_cast<size_t>(data->frames) * data->channels);
    data->samples.shrink_to_fit();
    return data;
}

}  // namespace sound
