/*
 * Opens the sound engine and owns everything the program makes in it: loaded sounds, reusable
 * sound-effect channels, cached music and the one CD channel. open starts the engine and, under a
 * virtual clock, a ClockedMix that renders the mix in place of the device. close deletes the
 * driver before shutting the engine down, so samples, streams and modules are freed while the
 * engine still runs. Every channel passes through remember, which puts it both in the
 * creation-order list used for teardown and in the table that channel() searches.
 */
#include "audio/audio_driver.h"

#include "core/clock.h"
#include "core/program_path.h"
#include "host/host_runtime.h"

namespace {

constexpr int outputRate = 44100;
constexpr int mixingChannels = 32;
constexpr size_t initialPoolSlots = 4096;

// Names that are streamed rather than loaded as modules; the test is on the exact letters given.
const char* const streamedNameParts[] = {".raw", ".wav", ".mp2", ".mp3", ".ogg", ".wma", ".asf"};

bool isStreamedName(const std::string& name) {
    for (const char* part : streamedNameParts)
        if (name.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

AudioDriver* AudioDriver::open(uint64_t programStart) {
    Clock& clock = runClock();
    // Under a virtual clock the engine gets no device output flag (0), because the ClockedMix made
    // below renders the blocks itself.
    if (!sound::initialise(outputRate, mixingChannels, clock.isVirtual() ? 0 : sound::outputToDevice)) return nullptr;
    auto* driver = new AudioDriver;
    if (clock.isVirtual()) driver->clockedMix_ = std::make_unique<ClockedMix>(clock, outputRate, programStart);
    return driver;
}

void AudioDriver::close(AudioDriver* driver) {
    delete driver;
    sound::shutdown();
}

// The host opens and closes the sound engine through these when the audio module asks it to.
static const bool providedToHost = HostRuntime::AudioSlot::provide(AudioDriver::open, AudioDriver::close);

// The pool starts as 4096 empty slots that are filled with channels only when needed; the CD
// channel is remembered first, so the reverse walk in the destructor deletes it last.
AudioDriver::AudioDriver() : pool_(initialPoolSlots, nullptr), cd_(new CdChannel) {
    remember(cd_);
}

AudioDriver::~AudioDriver() {
    for (auto channel = channels_.rbegin(); channel != channels_.rend(); ++channel) delete *channel;
    for (Sound* sound : sounds_) {
        sound::freeSample(sound->sample);
        delete sound;
    }
}

void AudioDriver::remember(Channel* channel) {
    channels_.push_back(channel);
    knownChannels_.add(channel);
}

Sound* AudioDriver::loadSound(const std::string& path) {
    sound::Sample* sample = sound::loadSample(path.c_str());
    if (!sample) return nullptr;
    sound::SampleDefaults defaults = sound::sampleDefaults(sample);
    auto* loaded = new Sound{this, true, defaults.frequency, defaults.volume, defaults.pan, defaults.priority, sample};
    sounds_.add(loaded);
    return loaded;
}

void AudioDriver::freeSound(Sound* sound) {
    // remove fails for a sound that is not in the table (one already freed, or null), and then
    // nothing is freed twice.
    if (!sounds_.remove(sound)) return;
    sound::freeSample(sound->sample);
    delete sound;
}

Channel* AudioDriver::playSound(Sound* sound) {
    // SoundPitch, SoundVolume and SoundPan clear settingsApplied, so the sample's defaults are
    // rewritten only on the first play after a change.
    if (!sound->settingsApplied) {
        sound::setSampleDefaults(sound->sample, {sound->pitch, sound->volume, sound->pan, sound->priority});
        sound->settingsApplied = true;
    }
    int engineChannel = sound::playSample(sound->sample);
    // A negative engine channel means the sound did not start; the null result becomes handle 0.
    if (engineChannel < 0) return nullptr;
    SoundChannel* channel = takePooledChannel();
    channel->attach(engineChannel);
    return channel;
}

// Walks the pool once from the next slot: an empty slot gets a new channel, and a channel whose sound
// has ended is taken again. When every one is still playing the pool doubles.
SoundChannel* AudioDriver::takePooledChannel() {
    // With 4 slots and nextSlot_ 2, the walk visits 2, 3, 0, 1. A reused channel still names its
    // old engine channel until playSound attaches the new one.
    for (size_t visited = 0; visited < pool_.size(); ++visited) {
        size_t slot = nextSlot_;
        nextSlot_ = (nextSlot_ + 1) % pool_.size();
        if (!pool_[slot]) {
            pool_[slot] = new SoundChannel;
            remember(pool_[slot]);
            return pool_[slot];
        }
        if (!pool_[slot]->isPlaying()) return pool_[slot];
    }
    // Every slot is playing: 4096 slots become 8192, slot 4096 gets the new channel, and the next
    // search starts at 4097.
    size_t firstNew = pool_.size();
    pool_.resize(firstNew * 2, nullptr);
    pool_[firstNew] = new SoundChannel;
    remember(pool_[firstNew]);
    nextSlot_ = firstNew + 1;
    return pool_[firstNew];
}

Channel* AudioDriver::playMusic(const std::string& name) {
    // The cache key is the name as given, not the resolved path, so the same name returns the same
    // channel, restarted, and the same handle.
    auto cached = musicCache_.find(name);
    if (cached != musicCache_.end()) {
        cached->second->restart();
        return cached->second;
    }
    MusicSourceChannel* channel;
    // The test matches anywhere in the name and is case-sensitive, so "intro.WAV" is loaded as a
    // module.
    if (isStreamedName(name)) {
        sound::Stream* stream = sound::openStream(resolveProgramPath(name).c_str());
        // A failed open is not cached, so a later PlayMusic of the same name tries again.
        if (!stream) return nullptr;
        auto* streamChannel = new StreamChannel(stream);
        streamChannel->start();
        channel = streamChannel;
    } else {
        sound::Module* module = sound::loadModule(resolveProgramPath(name).c_str());
        if (!module) return nullptr;
        channel = new MusicChannel(module);
        channel->restart();
    }
    remember(channel);
    musicCache_[name] = channel;
    return channel;
}

Channel* AudioDriver::playCdTrack(int track, int mode) {
    // Stopping first also ends any loop watcher. Mode 2 loops, mode 3 plays to the disc's end, and
    // any other mode, including the default 1, plays the track once.
    cd_->stop();
    sound::cdSetPlayMode(0, mode == 2 ? sound::cdLoopTrack : mode == 3 ? sound::cdPlayToEnd : sound::cdPlayTrackOnce);
    sound::cdPlay(0, track);
    // The CD channel is returned whether or not cdPlay started anything.
    return cd_;
}
