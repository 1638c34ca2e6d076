// Sounds, channels and music.
#include "audio/audio_commands.h"
#include "host/host_runtime.h"
#include "startup/library_module.h"

namespace {

const CommandEntry audioCommands[] = {
    {"%LoadSound$filename", entry(LoadSound)},
    {"FreeSound%sound", entry(FreeSound)},
    {"LoopSound%sound", entry(LoopSound)},
    {"SoundPitch%sound%pitch", entry(SoundPitch)},
    {"SoundVolume%sound#volume", entry(SoundVolume)},
    {"SoundPan%sound#pan", entry(SoundPan)},
    {"%PlaySound%sound", entry(PlaySound)},
    {"%PlayMusic$midifile", entry(PlayMusic)},
    {"%PlayCDTrack%track%mode=1", entry(PlayCDTrack)},
    {"StopChannel%channel", entry(StopChannel)},
    {"PauseChannel%channel", entry(PauseChannel)},
    {"ResumeChannel%channel", entry(ResumeChannel)},
    {"ChannelPitch%channel%pitch", entry(ChannelPitch)},
    {"ChannelVolume%channel#volume", entry(ChannelVolume)},
    {"ChannelPan%channel#pan", entry(ChannelPan)},
    {"%ChannelPlaying%channel", entry(ChannelPlaying)},
};

}  // namespace

void audio_link(RegisterSymbol reg) { registerCommands(reg, audioCommands); }

// The sound engine starts with the first command that needs it; without a sound device there is then no
// audio driver, and the sound commands return 0.
bool audio_create() {
    prepareAudio();
    return true;
}

void audio_destroy() {
    if (HostRuntime* host = currentHost()) host->closeAudio(host->audio());
}
