#include "audio/engine/audio_output.h"

#include "audio/engine/audio_device.h"

namespace sound {

namespace {

// A started device taking float stereo at rate, fed by callback (or by queueing when it is null); 0 when
// none opens.
SDL_AudioDeviceID openDevice(int rate, SDL_AudioCallback callback, void* user) {
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = AudioOutput::bufferFrames;
    wanted.callback = callback;
    wanted.userdata = user;
    // SDL converts to whatever the device takes, so the mixer always sees this format.
    SDL_AudioDeviceID device = openAudioDevice(wanted);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
    return device;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(Mixer& mixer) {
    SDL_AudioDeviceID device = openDevice(mixer.outputRate(), &AudioOutput::fill, &mixer);
    return device ? std::unique_ptr<AudioOutput>(new AudioOutput(device)) : nullptr;
}

AudioOutput::~AudioOutput() { closeAudioDevice(device_); }

void SDLCALL AudioOutput::fill(void* user, Uint8* stream, int length) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

std::unique_ptr<QueuedAudioOutput> QueuedAudioOutput::open(int outputRate) {
    SDL_AudioDeviceID device = openDevice(outputRate, nullptr, nullptr);
    return device ? std::unique_ptr<QueuedAudioOutput>(new QueuedAudioOutput(device)) : nullptr;
}

QueuedAudioOutput::~QueuedAudioOutput() { closeAudioDevice(device_); }

void QueuedAudioOutput::queue(const float* stereo, int frames) {
    SDL_QueueAudio(device_, stereo, static_cast<Uint32>(frames) * 2 * sizeof(float));
}

}  // namespace sound
