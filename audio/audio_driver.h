// The audio driver: the sound engine opened for the program, and the tables of what the program holds
// in it: live sounds, the pool of sound-effect channels, every channel ever made, the music cache and
// the CD channel. The host owns it (openAudio/closeAudio).
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/channel.h"
#include "audio/clocked_mix.h"
#include "audio/sound.h"
#include "core/handle_table.h"

class AudioDriver {
public:
    // Starts the sound engine (44.1 kHz, 32 channels, on the output device, or mixed by the clock when the
    // clock is virtual; programStart is the clock's time when the program started); null when it cannot
    // start.
    static AudioDriver* open(uint64_t programStart);
    // Frees every channel, newest first, and every sound, then shuts the engine down.
    static void close(AudioDriver* driver);

    Sound* loadSound(const std::string& path);
    void freeSound(Sound* sound);
    // The live sound a handle names, or null.
    Sound* findSound(int handle) const { return sounds_.find(handle); }
    Channel* playSound(Sound* sound);
    Channel* playMusic(const std::string& name);
    Channel* playCdTrack(int track, int mode);
    // The channel a handle names; null for 0 and for anything that is not a channel.
    Channel* channel(int handle) const { return knownChannels_.find(handle); }

private:
    AudioDriver();
    ~AudioDriver();
    SoundChannel* takePooledChannel();
    void remember(Channel* channel);

    HandleTable<Sound> sounds_;
    std::vector<SoundChannel*> pool_;
    size_t nextSlot_ = 0;
    std::vector<Channel*> channels_;  // every channel made, oldest first
    HandleTable<Channel> knownChannels_;
    std::unordered_map<std::string, MusicSourceChannel*> musicCache_;
    CdChannel* cd_;
    std::unique_ptr<ClockedMix> clockedMix_;  // under a virtual clock
};
