// The engine's operations on the program thread: choosing channels, tagging plays and posting them to
// the mixer, and owning every sample, stream and module until it is freed or the engine shuts down.
#include "audio/engine/sound_engine.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>

#include "audio/engine/audio_output.h"
#include "audio/engine/cd_drive.h"
#include "audio/engine/mixer.h"
#include "audio/engine/module_player.h"
#include "audio/engine/sound_feed.h"

namespace sound {

// Owns the decoded samples through a shared pointer, so a play still posted to the mixer can keep
// using them.
struct Sample {
    std::shared_ptr<const SampleData> data;
    SampleDefaults defaults;
    bool loop = false;
};

struct Stream {
    std::shared_ptr<StreamSource> source;
    // Set by playStream and reset by stopStream. It is -1 when the stream was never played or has
    // been stopped.
    int channel = -1;  // the handle of its play
};

struct Module {
    std::shared_ptr<ModulePlayer> player;
    // Drawn from the same counter as channel plays. It is compared against the player's state and
    // is not used as a channel handle.
    uint32_t tag = 0;  // the handle of its play
};

namespace {

constexpr int defaultVolume = 255;
constexpr int centrePan = 128;
constexpr int defaultPriority = 128;
// chooseChannel never takes a channel whose priority is above the asked priority, and samples are
// clamped to 0 through 255. A stream's channel at 256 is therefore never chosen while the stream
// is busy.
constexpr int streamPriority = 256;  // above every sample's: a stream's channel is never taken

// What the program thread knows of each channel's current play.
struct ChannelRecord {
    // The handle of the channel's latest play. It is kept after the play ends, and the mixer's
    // channel state decides whether it still counts.
    uint32_t tag = 0;
    int priority = 0;
    // Grows with each start, so a lower value means an older play when a busy channel must be
    // taken.
    uint64_t startOrder = 0;
    const void* owner = nullptr;  // the Sample or Stream played
};

struct Engine {
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioOutput> output;
    std::vector<ChannelRecord> channels;
    // For example, with 32 channels, play 5 on channel 3 is handle 163, and 163 % 32 gives back
    // channel 3.
    uint32_t nextPlay = 1;  // plays are numbered; a channel handle is play × channel count + channel
    uint64_t starts = 0;
    std::set<Sample*> samples;
    std::set<Stream*> streams;
    std::set<Module*> modules;
    CdDrive cd;
};

Engine* engine = nullptr;

// The channel that played handle, while that play is still the channel's current one; -1 otherwise.
int channelOfHandle(int handle) {
    // A negative handle, such as the failure result of playSample, names no channel. The modulus
    // is safe because initialise accepts no fewer than one channel.
    if (!engine || handle < 0) return -1;
    int count = static_cast<int>(engine->channels.size());
    int channel = handle % count;
    // The channel index alone is not enough. The channel's state must still hold this very tag, so
    // a handle whose play the channel has since ended or handed to another sound names nothing.
    if (!engine->mixer->channelState(channel).playing(static_cast<uint32_t>(handle))) return -1;
    return channel;
}

uint32_t newHandle(int channel) {
    auto count = static_cast<uint32_t>(engine->channels.size());
    // This keeps every handle within int. With 32 channels the counter wraps past 67108862, and
    // 67108862 × 32 + 31 is still below INT_MAX.
    if (engine->nextPlay > static_cast<uint32_t>(INT_MAX) / count - 1) engine->nextPlay = 1;
    return engine->nextPlay++ * count + static_cast<uint32_t>(channel);
}

// A free channel, or else one whose play may be taken for a sound of this priority; -1 when none.
int chooseChannel(int priority) {
    int chosen = -1;
    for (int channel = 0; channel < static_cast<int>(engine->channels.size()); ++channel) {
        // The first idle channel is taken at once, and busy channels are compared only while no
        // idle one has been found.
        if (!engine->mixer->channelState(channel).busy()) return channel;
        const ChannelRecord& record = engine->channels[channel];
        // A busy channel is taken only for a sound of at least its priority. A priority of -1
        // therefore settles for idle channels only.
        if (record.priority > priority) continue;
        if (chosen < 0) {
            chosen = channel;
            continue;
        }
        const ChannelRecord& best = engine->channels[chosen];
        // The lowest priority wins, and among equal priorities the oldest start wins. For example,
        // with busy channels at priorities 100, 50 (start 9), 50 (start 4) and 200, and a sample
        // at 128, the channel at 50 with start 4 is taken.
        if (record.priority < best.priority ||
            (record.priority == best.priority && record.startOrder < best.startOrder))
            chosen = channel;
    }
    return chosen;
}

// Claims channel for a new play and posts its start; the new handle.
int startOnChannel(int channel, int priority, const void* owner, MixerCommand command) {
    uint32_t handle = newHandle(channel);
    // Replacing the record makes the channel's previous handle stale for stopPlaysOf and priority
    // choice.
    engine->channels[channel] = {handle, priority, ++engine->starts, owner};
    // The channel state is marked with the new tag before the command is posted, so
    // channelOfHandle accepts the handle straight away.
    engine->mixer->channelState(channel).begin(handle);
    command.channel = channel;
    command.tag = handle;
    engine->mixer->post(std::move(command));
    return static_cast<int>(handle);
}

void postToChannel(int handle, MixerCommand::Kind kind, int value) {
    int channel = channelOfHandle(handle);
    if (channel < 0) return;
    MixerCommand command{kind};
    command.channel = channel;
    command.tag = static_cast<uint32_t>(handle);
    command.value = value;
    engine->mixer->post(std::move(command));
}

// Stops every play of owner, before it goes away.
void stopPlaysOf(const void* owner) {
    // Records keep their owner after a play ends, and stopChannel ignores a handle that is no
    // longer current. Only the owner's plays still under way are stopped.
    for (const ChannelRecord& record : engine->channels)
        if (record.owner == owner) stopChannel(static_cast<int>(record.tag));
}

void postModule(Module* module, MixerCommand::Kind kind, int value) {
    MixerCommand command{kind};
    // Module commands carry the player itself and no channel.
    command.module = module->player;
    command.value = value;
    engine->mixer->post(std::move(command));
}

}  // namespace

bool initialise(int outputRate, int channelCount, int flags) {
    // The engine cannot be initialised a second time until shutdown. The output rate must be at
    // least 8000 Hz, and the channel count 1 through 256.
    if (engine || outputRate < 8000 || channelCount < 1 || channelCount > 256) return false;
    auto created = std::make_unique<Engine>();
    created->mixer = std::make_unique<Mixer>(outputRate, channelCount);
    created->channels.resize(static_cast<size_t>(channelCount));
    if (flags & outputToDevice) {
        created->output = AudioOutput::open(*created->mixer);
        // When the device cannot be opened, created goes out of scope and the half-built engine is
        // destroyed, leaving engine null.
        if (!created->output) return false;
    }
    engine = created.release();
    return true;
}

void shutdown() {
    if (!engine) return;
    engine->output.reset();  // no more mixing from here on
    // Whatever the program has not freed is deleted here. The mixer itself goes with the engine.
    for (Module* module : engine->modules) delete module;
    for (Stream* stream : engine->streams) delete stream;
    for (Sample* sample : engine->samples) delete sample;
    delete engine;
    engine = nullptr;
}

Sample* loadSample(const char* path) {
    if (!engine) return nullptr;
    std::shared_ptr<const SampleData> data = decodeSample(readFileBytes(path), hasExtension(path, ".raw"));
    if (!data) return nullptr;
    // The decoded rate becomes the default frequency, at full volume, centre pan and middle
    // priority.
    auto* sample = new Sample{data, {data->rate, defaultVolume, centrePan, defaultPriority}};
    engine->samples.insert(sample);
    return sample;
}

void freeSample(Sample* sample) {
    // A pointer that is null, already freed or never loaded is not in the set, so nothing happens.
    if (!engine || !engine->samples.erase(sample)) return;
    stopPlaysOf(sample);
    delete sample;
}

SampleDefaults sampleDefaults(const Sample* sample) { return sample->defaults; }

void setSampleDefaults(Sample* sample, const SampleDefaults& defaults) {
    // The frequency only has its floor at 0 here. The voice later caps it when the sound plays.
    sample->defaults = {std::max(defaults.frequency, 0), std::clamp(defaults.volume, 0, 255),
                        std::clamp(defaults.pan, 0, 255), std::clamp(defaults.priority, 0, 255)};
}

// Any mode other than loopNormal, loopOff included, turns looping off.
void setSampleLoopMode(Sample* sample, int mode) { sample->loop = mode == loopNormal; }

int playSample(Sample* sample) {
    if (!engine || !sample) return -1;
    // A failure here, or a null sample, gives -1, which every channel operation ignores.
    int channel = chooseChannel(sample->defaults.priority);
    if (channel < 0) return -1;
    MixerCommand command{MixerCommand::StartSample};
    command.sample = sample->data;
    command.settings = {sample->defaults.frequency, sample->defaults.volume, sample->defaults.pan, sample->loop};
    return startOnChannel(channel, sample->defaults.priority, sample, std::move(command));
}

void stopChannel(int channel) {
    int index = channelOfHandle(channel);
    if (index < 0) return;
    postToChannel(channel, MixerCommand::StopVoice, 0);
    // The stop is posted first, because postToChannel looks the handle up again. Ending the state
    // first would leave the lookup failing, and no stop would reach the mixer.
    engine->mixer->channelState(index).end(static_cast<uint32_t>(channel));
}

void setChannelPaused(int channel, bool paused) { postToChannel(channel, MixerCommand::PauseVoice, paused); }
void setChannelFrequency(int channel, int hertz) { postToChannel(channel, MixerCommand::SetFrequency, hertz); }
void setChannelVolume(int channel, int volume) { postToChannel(channel, MixerCommand::SetVolume, volume); }
void setChannelPan(int channel, int pan) { postToChannel(channel, MixerCommand::SetPan, pan); }
// True from the start of a play until it is stopped, replaced, or its state is ended.
bool channelPlaying(int channel) { return channelOfHandle(channel) >= 0; }

Stream* openStream(const char* path) {
    if (!engine) return nullptr;
    std::unique_ptr<Decoder> decoder = openDecoder(readFileBytes(path), hasExtension(path, ".raw"));
    if (!decoder) return nullptr;
    auto source = std::make_shared<StreamSource>(std::move(decoder));
    source->restart();  // a file that gives no frame at all is refused now rather than when played
    // A refused file is released with its source, and nothing is added to the engine's streams.
    if (source->frames() == 0) return nullptr;
    auto* stream = new Stream{std::move(source)};
    engine->streams.insert(stream);
    return stream;
}

Stream* openFeedStream(std::shared_ptr<SoundFeed> feed) {
    if (!engine || !feed) return nullptr;
    auto* stream = new Stream{std::make_shared<StreamSource>(openFeedDecoder(std::move(feed)))};
    engine->streams.insert(stream);
    return stream;
}

int playStream(Stream* stream) {
    if (!engine || !stream) return -1;
    // One stream plays on at most one channel. Playing it again stops its earlier play, and the
    // voice then restarts the shared source from its first frame.
    stopStream(stream);
    // Streams never take a busy channel, whatever its priority.
    int channel = chooseChannel(-1);  // a free channel only
    if (channel < 0) return -1;
    MixerCommand command{MixerCommand::StartStream};
    command.stream = stream->source;
    // A stream plays at its decoder's rate, at full volume and centre pan, without looping.
    command.settings = {stream->source->rate(), defaultVolume, centrePan, false};
    // A failed stream start returns -1 above without touching stream->channel, which is still -1
    // from stopStream.
    stream->channel = startOnChannel(channel, streamPriority, stream, std::move(command));
    return stream->channel;
}

void stopStream(Stream* stream) {
    if (!stream || stream->channel < 0) return;
    // A handle whose play has already ended is ignored by stopChannel, so this is harmless after
    // the stream runs out.
    stopChannel(stream->channel);
    stream->channel = -1;
}

void closeStream(Stream* stream) {
    if (!engine || !engine->streams.erase(stream)) return;
    // Stops any play still under way before the stream's source is released by this engine.
    stopPlaysOf(stream);
    delete stream;
}

Module* loadModule(const char* path) {
    if (!engine) return nullptr;
    std::shared_ptr<const FileBytes> bytes = readFileBytes(path);
    // MIDI is tried first with the same bytes, and tracker formats only when that gives no
    // renderer.
    std::unique_ptr<ModuleRenderer> renderer = openMidiModule(bytes, engine->mixer->outputRate());
    if (!renderer) renderer = openTrackerModule(bytes);
    if (!renderer) return nullptr;
    auto player = std::make_shared<ModulePlayer>();
    player->renderer = std::move(renderer);
    auto* module = new Module{std::move(player)};
    engine->modules.insert(module);
    return module;
}

void playModule(Module* module) {
    if (!engine || !module) return;
    // Each play takes a new tag, so a finish or stop from an earlier play cannot match this one.
    module->tag = engine->nextPlay++;
    if (engine->nextPlay == 0) engine->nextPlay = 1;
    module->player->state.begin(module->tag);
    MixerCommand command{MixerCommand::StartModule};
    command.module = module->player;
    command.tag = module->tag;
    engine->mixer->post(std::move(command));
}

void stopModule(Module* module) {
    if (!engine || !module) return;
    // The tag is ended here at once, so moduleFinished turns true even before the mixer takes the
    // stop.
    module->player->state.end(module->tag);
    postModule(module, MixerCommand::StopModule, 0);
}

void setModulePaused(Module* module, bool paused) {
    if (engine && module) postModule(module, MixerCommand::PauseModule, paused);
}

void setModuleVolume(Module* module, int volume) {
    if (engine && module) postModule(module, MixerCommand::SetModuleVolume, volume);
}

// A null module counts as finished.
bool moduleFinished(const Module* module) { return !module || !module->player->state.playing(module->tag); }

void freeModule(Module* module) {
    // The module leaves the set before it is stopped. stopModule needs only the engine, so the
    // stop is still posted.
    if (!engine || !engine->modules.erase(module)) return;
    stopModule(module);
    delete module;
}

// Only drive 0 is served, and every call is false, or does nothing, without an engine.
bool cdStop(int drive) { return engine && drive == 0 && engine->cd.stop(); }
bool cdSetPaused(int drive, bool paused) { return engine && drive == 0 && engine->cd.setPaused(paused); }
bool cdSetVolume(int drive, int volume) { return engine && drive == 0 && engine->cd.setVolume(volume); }
void cdSetPlayMode(int drive, int mode) {
    if (engine && drive == 0) engine->cd.setPlayMode(mode);
}
bool cdPlay(int drive, int track) { return engine && drive == 0 && engine->cd.play(track); }

void renderMix(float* out, int frames) {
    // With a device open, the device's thread does the mixing, so this call does nothing.
    if (engine && !engine->output) engine->mixer->mix(out, frames);
}

void setOutputObserver(OutputObserver observer, void* user) {
    if (!engine) return;
    // The observer is handed over through the mixer's command queue and not set directly.
    MixerCommand command{MixerCommand::SetObserver};
    command.observer = observer;
    command.observerUser = user;
    engine->mixer->post(std::move(command));
}

}  // namespace sound
