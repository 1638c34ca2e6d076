#include "audio/audio_commands.h"

#include <cstdint>

#include "audio/audio_driver.h"
#include "audio/audio_values.h"
#include "core/clock.h"
#include "core/handle_argument.h"
#include "core/program_path.h"
#include "host/host_runtime.h"
#include "startup/runtime_error.h"

namespace {

// The sound engine starts with the first command that makes something to play (a sound, music, a CD
// track): most of its cost is the output device, which a program without sound never needs. Until then,
// and when it cannot start, there is no driver and nothing that would need one.
struct AudioStart {
    uint64_t programStart = 0;
    bool tried = false;
};
AudioStart audioStart;

AudioDriver* driver() {
    HostRuntime* host = currentHost();
    return host ? host->audio() : nullptr;
}

AudioDriver* startedDriver() {
    HostRuntime* host = currentHost();
    if (!host || host->audio() || audioStart.tried) return driver();
    audioStart.tried = true;
    return host->openAudio(audioStart.programStart);
}

// The Sound a handle names. In debug mode a handle that names none is a runtime error; otherwise it is
// ignored (null), so a stale handle cannot reach freed memory.
Sound* soundArgument(int handle) {
    AudioDriver* audio = driver();
    return handleArgument(audio ? audio->findSound(handle) : nullptr, "Sound does not exist");
}

Channel* channelArgument(int handle) {
    AudioDriver* audio = driver();
    return audio ? audio->channel(handle) : nullptr;
}

}  // namespace

void prepareAudio() { audioStart = AudioStart{runClock().now(), false}; }

int LoadSound(RtString* filename) {
    std::string path = takeString(filename);
    AudioDriver* audio = startedDriver();
    return audio ? toHandle(audio->loadSound(resolveProgramPath(path))) : 0;
}

void FreeSound(int sound) {
    if (AudioDriver* audio = driver()) audio->freeSound(fromHandle<Sound>(sound));
}

void LoopSound(int sound) {
    if (Sound* target = soundArgument(sound)) sound::setSampleLoopMode(target->sample, sound::loopNormal);
}

void SoundPitch(int sound, int pitch) {
    if (Sound* target = soundArgument(sound)) {
        target->pitch = pitch;
        target->settingsApplied = false;
    }
}

void SoundVolume(int sound, float volume) {
    if (Sound* target = soundArgument(sound)) {
        target->volume = engineVolume(volume);
        target->settingsApplied = false;
    }
}

void SoundPan(int sound, float pan) {
    if (Sound* target = soundArgument(sound)) {
        target->pan = enginePan(pan);
        target->settingsApplied = false;
    }
}

int PlaySound(int sound) {
    if (sound == 0) return 0;
    Sound* target = soundArgument(sound);
    return target ? toHandle(target->driver->playSound(target)) : 0;
}

int PlayMusic(RtString* midifile) {
    std::string name = takeString(midifile);
    AudioDriver* audio = startedDriver();
    return audio ? toHandle(audio->playMusic(name)) : 0;
}

int PlayCDTrack(int track, int mode) {
    AudioDriver* audio = startedDriver();
    return audio ? toHandle(audio->playCdTrack(track, mode)) : 0;
}

void StopChannel(int channel) {
    if (Channel* target = channelArgument(channel)) target->stop();
}

void PauseChannel(int channel) {
    if (Channel* target = channelArgument(channel)) target->setPaused(true);
}

void ResumeChannel(int channel) {
    if (Channel* target = channelArgument(channel)) target->setPaused(false);
}

void ChannelPitch(int channel, int pitch) {
    if (Channel* target = channelArgument(channel)) target->setPitch(pitch);
}

void ChannelVolume(int channel, float volume) {
    if (Channel* target = channelArgument(channel)) target->setVolume(volume);
}

void ChannelPan(int channel, float pan) {
    if (Channel* target = channelArgument(channel)) target->setPan(pan);
}

// A look that does not wait: on a virtual clock it moves time on, so a loop waiting for a sound to end
// ends.
int ChannelPlaying(int channel) {
    runClock().poll();
    Channel* target = channelArgument(channel);
    return target && target->isPlaying() ? 1 : 0;
}
