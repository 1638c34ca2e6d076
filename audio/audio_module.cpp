// Sounds, channels and music.
#include "startup/library_module.h"

namespace {

const CommandEntry audioCommands[] = {
    {"%LoadSound$filename", notBuilt},
    {"FreeSound%sound", notBuilt},
    {"LoopSound%sound", notBuilt},
    {"SoundPitch%sound%pitch", notBuilt},
    {"SoundVolume%sound#volume", notBuilt},
    {"SoundPan%sound#pan", notBuilt},
    {"%PlaySound%sound", notBuilt},
    {"%PlayMusic$midifile", notBuilt},
    {"%PlayCDTrack%track%mode=1", notBuilt},
    {"StopChannel%channel", notBuilt},
    {"PauseChannel%channel", notBuilt},
    {"ResumeChannel%channel", notBuilt},
    {"ChannelPitch%channel%pitch", notBuilt},
    {"ChannelVolume%channel#volume", notBuilt},
    {"ChannelPan%channel#pan", notBuilt},
    {"%ChannelPlaying%channel", notBuilt},
};

}  // namespace

void audio_link(RegisterSymbol reg) { registerCommands(reg, audioCommands); }

bool audio_create() { return true; }

void audio_destroy() {}
