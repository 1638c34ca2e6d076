// The output devices: SDL2 audio in float stereo, with a small buffer so that a sound is heard soon after
// it is started. Either the device asks (its callback runs the mixer on SDL's audio thread), or it plays
// what it is handed.
#pragma once
#include <SDL2/SDL.h>

#include <memory>

#include "audio/engine/mixer.h"

namespace sound {

class AudioOutput {
public:
    static constexpr int bufferFrames = 256;  // 5.8 ms at 44.1 kHz

    // Null when the audio system or the device cannot be opened.
    static std::unique_ptr<AudioOutput> open(Mixer& mixer);
    ~AudioOutput();

private:
    explicit AudioOutput(SDL_AudioDeviceID device) : device_(device) {}
    static void SDLCALL fill(void* user, Uint8* stream, int length);

    SDL_AudioDeviceID device_;
};

// An output device that plays what it is handed: for a mix that is made when a clock says, not when the
// device asks.
class QueuedAudioOutput {
public:
    // Null when the audio system or the device cannot be opened.
    static std::unique_ptr<QueuedAudioOutput> open(int outputRate);
    ~QueuedAudioOutput();

    // Interleaved stereo frames, played after those handed before.
    void queue(const float* stereo, int frames);

private:
    explicit QueuedAudioOutput(SDL_AudioDeviceID device) : device_(device) {}

    SDL_AudioDeviceID device_;
};

}  // namespace sound
