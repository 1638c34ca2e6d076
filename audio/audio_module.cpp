// Sounds, channels and music.
#include "audio/audio_commands.h"
#include "host/host_runtime.h"
#include "startup/library_module.h"

namespace {

const CommandEntry audioCommands[] = {
    VN_COMMAND("%LoadSound$filename", LoadSound),
    VN_COMMAND("FreeSound%sound", FreeSound),
    VN_COMMAND("LoopSound%sound", LoopSound),
    VN_COMMAND("SoundPitch%sound%pitch", SoundPitch),
    VN_COMMAND("SoundVolume%sound#volume", SoundVolume),
    VN_COMMAND("SoundPan%sound#pan", SoundPan),
    VN_COMMAND("%PlaySound%sound", PlaySound),
    VN_COMMAND("%PlayMusic$midifile", PlayMusic),
    VN_COMMAND("%PlayCDTrack%track%mode=1", PlayCDTrack),
    VN_COMMAND("StopChannel%channel", StopChannel),
    VN_COMMAND("PauseChannel%channel", PauseChannel),
    VN_COMMAND("ResumeChannel%channel", ResumeChannel),
    VN_COMMAND("ChannelPitch%channel%pitch", ChannelPitch),
    VN_COMMAND("ChannelVolume%channel#volume", ChannelVolume),
    VN_COMMAND("ChannelPan%channel#pan", ChannelPan),
    VN_COMMAND("%ChannelPlaying%channel", ChannelPlaying),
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
