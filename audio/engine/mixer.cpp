/*
 * Each mix call first applies the commands the program thread queued, then fills the output in
 * blocks of at most blockFrames. Every block is zeroed, the voices and unpaused modules are summed
 * into it, and the sum is soft-clipped. A voice or module that runs out ends its play in the
 * matching PlayState, by its tag, so the program thread sees it as finished. The observer, when
 * one is set, sees the whole finished output once per call.
 */
#include "audio/engine/mixer.h"

#include <algorithm>

#include "audio/engine/soft_clip.h"

namespace sound {

namespace {
constexpr int blockFrames = 1024;  // the most frames mixed in one pass
constexpr int reservedModules = 64;
constexpr int reservedCommands = 256;
}  // namespace

// moduleBuffer_ holds one block of interleaved stereo, so modules may never be rendered more than
// blockFrames frames at a time.
Mixer::Mixer(int outputRate, int channelCount)
    : outputRate_(outputRate),
      voices_(static_cast<size_t>(channelCount)),
      channelStates_(new PlayState[static_cast<size_t>(channelCount)]),
      moduleBuffer_(blockFrames * 2) {
    // Reserving here lets up to 256 taken commands and 64 listed modules fit without the mixing
    // thread regrowing either vector.
    taken_.reserve(reservedCommands);
    modules_.reserve(reservedModules);
}

void Mixer::mix(float* out, int frames) {
    queue_.takeAll(taken_);
    for (MixerCommand& command : taken_) apply(command);
    taken_.clear();
    float* start = out;
    int total = frames;
    // Example: 2500 frames mix as blocks of 1024, 1024 and 452, with out moving on two floats per
    // frame.
    while (frames > 0) {
        int block = std::min(frames, blockFrames);
        mixBlock(out, block);
        out += block * 2;
        frames -= block;
    }
    if (observer_) observer_(start, total, observerUser_);
}

void Mixer::mixBlock(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (size_t channel = 0; channel < voices_.size(); ++channel) {
        Voice& voice = voices_[channel];
        if (!voice.tag()) continue;
        // A false return means the play is over, so its state is ended and the voice is freed for
        // the next start.
        if (!voice.mix(out, frames, outputRate_)) {
            channelStates_[channel].end(voice.tag());
            voice.clear();
        }
    }
    mixModules(out, frames);
    for (int i = 0; i < frames * 2; ++i) out[i] = softClip(out[i]);
}

void Mixer::mixModules(float* out, int frames) {
    // i only advances when the module stays: the last entry takes a removed module's place and is
    // rendered at the same index, so the order is not kept.
    for (size_t i = 0; i < modules_.size();) {
        ModulePlayer& module = *modules_[i];
        if (module.paused) {
            ++i;
            continue;
        }
        int made = module.renderer->render(moduleBuffer_.data(), frames, outputRate_);
        // Example: volume 128 gives a gain of about 0.502.
        float gain = module.volume / 255.0f;
        for (int sample = 0; sample < made * 2; ++sample) out[sample] += moduleBuffer_[sample] * gain;
        // A short render means the end: its frames are still mixed in, and listed is cleared so a
        // later StartModule adds it again.
        if (made < frames) {
            module.state.end(module.tag);
            module.listed = false;
            modules_[i] = std::move(modules_.back());
            modules_.pop_back();
            continue;
        }
        ++i;
    }
}

Voice* Mixer::voiceOf(const MixerCommand& command) {
    if (command.channel < 0 || command.channel >= channelCount()) return nullptr;
    Voice& voice = voices_[command.channel];
    // A command for a play the channel no longer holds is ignored.
    return voice.tag() == command.tag ? &voice : nullptr;
}

void Mixer::apply(MixerCommand& command) {
    switch (command.kind) {
    case MixerCommand::StartSample:
        voices_[command.channel].startSample(command.tag, std::move(command.sample), command.settings);
        return;
    case MixerCommand::StartStream:
        voices_[command.channel].startStream(command.tag, std::move(command.stream), command.settings);
        return;
    case MixerCommand::StopVoice:
        if (Voice* voice = voiceOf(command)) voice->clear();
        return;
    case MixerCommand::PauseVoice:
        if (Voice* voice = voiceOf(command)) voice->setPaused(command.value != 0);
        return;
    case MixerCommand::SetFrequency:
        if (Voice* voice = voiceOf(command)) voice->setFrequency(command.value);
        return;
    case MixerCommand::SetVolume:
        if (Voice* voice = voiceOf(command)) voice->setVolume(command.value);
        return;
    case MixerCommand::SetPan:
        if (Voice* voice = voiceOf(command)) voice->setPan(command.value);
        return;
    case MixerCommand::StartModule: {
        ModulePlayer& module = *command.module;
        // Restarting a module that is already listed only rewinds it, so the list never holds it
        // twice.
        module.renderer->rewind();
        module.tag = command.tag;
        module.paused = false;
        if (!module.listed) {
            module.listed = true;
            modules_.push_back(std::move(command.module));
        }
        return;
    }
    case MixerCommand::StopModule: {
        auto found = std::find(modules_.begin(), modules_.end(), command.module);
        if (found == modules_.end()) return;
        (*found)->listed = false;
        *found = std::move(modules_.back());
        modules_.pop_back();
        return;
    }
    case MixerCommand::PauseModule:
        command.module->paused = command.value != 0;
        return;
    case MixerCommand::SetModuleVolume:
        command.module->volume = std::clamp(command.value, 0, 255);
        return;
    case MixerCommand::SetObserver:
        observer_ = command.observer;
        observerUser_ = command.observerUser;
        return;
    }
}

}  // namespace sound
