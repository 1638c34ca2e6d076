#include "audio/engine/audio_device.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace sound {

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// SDL loads the same library by the same name, so the handler set here is the one its ALSA driver meets.
// The library stays loaded for the handler to stay in place.
void silenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(ignoreAlsaError);
}

SDL_AudioDeviceID openWithCurrentDriver(const SDL_AudioSpec& wanted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec request = wanted;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &request, nullptr, 0);
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

// Drivers tried only when SDL_AUDIODRIVER names them: the file writer, the silent one, and sndio, the sound
// server of other systems, whose library complains on standard error when it finds no server here.
bool triedUnasked(const char* driver) {
    for (const char* byName : {"disk", "dummy", "sndio"})
        if (std::strcmp(driver, byName) == 0) return false;
    return true;
}

}  // namespace

SDL_AudioDeviceID openAudioDevice(const SDL_AudioSpec& wanted) {
    silenceAlsa();
    SDL_AudioDeviceID device = 0;
    if (SDL_getenv("SDL_AUDIODRIVER")) {
        device = openWithCurrentDriver(wanted);
    } else {
        // SDL on its own stops at the first driver whose library loads, although it may have no device.
        for (int i = 0; device == 0 && i < SDL_GetNumAudioDrivers(); ++i) {
            const char* driver = SDL_GetAudioDriver(i);
            if (!triedUnasked(driver)) continue;
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
            device = openWithCurrentDriver(wanted);
        }
        if (device == 0) SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    }
    static bool told = false;
    if (device == 0 && !told) {
        told = true;
        std::fprintf(stderr, "%s\n", noSoundDeviceText);
    }
    return device;
}

void closeAudioDevice(SDL_AudioDeviceID device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace sound
