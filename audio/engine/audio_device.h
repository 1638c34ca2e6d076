// Opening the output device quietly. SDL tries its audio drivers in turn; some of the libraries behind them
// print their own complaints when there is no device (ALSA's error handler writes eight lines for a
// machine without a sound card). Here ALSA is silenced, each driver is tried until one has a device, and a
// machine without any says so in one line.
#pragma once
#include <SDL2/SDL.h>

namespace sound {

// The default output device of the first driver that has one (the driver SDL_AUDIODRIVER names, when it
// is set), opened with wanted and not yet started; 0 when there is none. Each open device holds a
// reference to SDL's audio subsystem, given back by closeAudioDevice.
SDL_AudioDeviceID openAudioDevice(const SDL_AudioSpec& wanted);
void closeAudioDevice(SDL_AudioDeviceID device);

// The one line written when no driver has a device.
constexpr const char* noSoundDeviceText = "No sound device: sound is off";

}  // namespace sound
