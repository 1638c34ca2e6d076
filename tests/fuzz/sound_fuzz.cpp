// Sound and music files as LoadSound, the streams and LoadMusic read them: decoded, rendered or refused,
// never a crash. Each decoder gives a bounded number of frames, so that a file claiming hours ends soon.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/engine/decoder.h"
#include "audio/engine/module_renderer.h"
#include "audio/engine/sample_data.h"

namespace {

constexpr int rate = 44100, framesPerRead = 1024, readsPerFile = 8;

void decodeSome(sound::Decoder& decoder) {
    if (decoder.channels() < 1 || decoder.channels() > 2 || decoder.rate() < 1) std::abort();
    std::vector<float> frames(static_cast<size_t>(framesPerRead) * 2);
    for (int i = 0; i < readsPerFile && decoder.read(frames.data(), framesPerRead) > 0; ++i) {}
    if (decoder.rewind()) decoder.read(frames.data(), framesPerRead);
}

void renderSome(sound::ModuleRenderer& module) {
    std::vector<float> frames(static_cast<size_t>(framesPerRead) * 2);
    for (int i = 0; i < readsPerFile && module.render(frames.data(), framesPerRead, rate) > 0; ++i) {}
    module.rewind();
    module.render(frames.data(), framesPerRead, rate);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<const sound::FileBytes>(data, data + size);
    if (auto sample = sound::decodeSample(bytes, false)) {
        if (sample->samples.size() != static_cast<size_t>(sample->frames) * static_cast<size_t>(sample->channels))
            std::abort();
    }
    if (auto decoder = sound::openDecoder(bytes, false)) decodeSome(*decoder);
    if (auto module = sound::openTrackerModule(bytes)) renderSome(*module);
    if (auto midi = sound::openMidiModule(bytes, rate)) renderSome(*midi);
    return 0;
}
