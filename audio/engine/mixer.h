// Mixes every voice and module into the output, on the output device's thread (or the caller's, for a
// mix rendered to memory). The program thread reaches it only through post and the play states.
#pragma once
#include <memory>
#include <vector>

#include "audio/engine/command_queue.h"
#include "audio/engine/mixer_command.h"
#include "audio/engine/play_state.h"
#include "audio/engine/voice.h"

namespace sound {

class Mixer {
public:
    Mixer(int outputRate, int channelCount);

    int outputRate() const { return outputRate_; }
    int channelCount() const { return static_cast<int>(voices_.size()); }
    PlayState& channelState(int channel) { return channelStates_[channel]; }

    void post(MixerCommand command) { queue_.push(std::move(command)); }

    // Mixes the next frames into out (interleaved stereo, overwritten).
    void mix(float* out, int frames);

private:
    void apply(MixerCommand& command);
    Voice* voiceOf(const MixerCommand& command);
    void mixBlock(float* out, int frames);
    void mixModules(float* out, int frames);

    int outputRate_;
    CommandQueue<MixerCommand> queue_;
    std::vector<MixerCommand> taken_;
    std::vector<Voice> voices_;
    std::unique_ptr<PlayState[]> channelStates_;
    std::vector<std::shared_ptr<ModulePlayer>> modules_;  // the modules being rendered
    std::vector<float> moduleBuffer_;
    OutputObserver observer_ = nullptr;
    void* observerUser_ = nullptr;
};

}  // namespace sound
