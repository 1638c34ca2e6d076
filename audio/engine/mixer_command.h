// What the program thread asks of the mixing thread. Commands carry shared references to what they
// play, so a sound freed by the program stays alive until the mixer has let go of it.
#pragma once
#include <cstdint>
#include <memory>

#include "audio/engine/module_player.h"
#include "audio/engine/sample_data.h"
#include "audio/engine/sound_engine.h"
#include "audio/engine/stream_source.h"
#include "audio/engine/voice.h"

namespace sound {

struct MixerCommand {
    enum Kind {
        StartSample, StartStream, StopVoice, PauseVoice, SetFrequency, SetVolume, SetPan,
        StartModule, StopModule, PauseModule, SetModuleVolume, SetObserver,
    };
    Kind kind;
    int channel = 0;  // voice index
    uint32_t tag = 0;  // the play the command is about
    int value = 0;
    VoiceSettings settings{};
    std::shared_ptr<const SampleData> sample{};
    std::shared_ptr<StreamSource> stream{};
    std::shared_ptr<ModulePlayer> module{};
    OutputObserver observer = nullptr;
    void* observerUser = nullptr;
};

}  // namespace sound
