// The sound engine: mixes samples, streams and music modules into one 44.1 kHz stereo output.
//
// One engine per process, driven from one thread (the program thread); mixing happens on the output
// device's thread, which never waits for the program. Samples are decoded whole into memory; streams are
// decoded while they play; modules (tracker formats and MIDI) are rendered while they play. A channel
// handle names one play of a sound: it stops naming anything once that play ends or another takes its
// channel, so a stale handle never touches a later sound.
#pragma once
#include <cstdint>
#include <memory>

namespace sound {

class SoundFeed;
struct Sample;
struct Stream;
struct Module;

// initialise flags.
constexpr int outputToDevice = 1;  // without it the caller pulls the mix with renderMix

// Sample loop modes.
constexpr int loopOff = 1;
constexpr int loopNormal = 2;

struct SampleDefaults {
    int frequency;  // Hz
    int volume;     // 0 … 255
    int pan;        // 0 left … 255 right
    int priority;   // 0 … 255; a busy channel is taken only for a sound of at least its priority
};

// CD play modes.
constexpr int cdPlayToEnd = 0;     // from the track to the end of the disc
constexpr int cdPlayTrackOnce = 1;
constexpr int cdLoopTrack = 2;

bool initialise(int outputRate, int channelCount, int flags);
void shutdown();  // frees every sample, stream and module still held

// Samples: the whole file decoded into memory (WAV, AIFF, FLAC, Ogg, MP1/2/3; .raw as 16-bit stereo PCM).
Sample* loadSample(const char* path);
void freeSample(Sample* sample);  // stops its plays
SampleDefaults sampleDefaults(const Sample* sample);
void setSampleDefaults(Sample* sample, const SampleDefaults& defaults);
void setSampleLoopMode(Sample* sample, int mode);  // applies to later plays
// Plays on any free channel with the sample's defaults; when every channel is busy it takes the one
// playing the oldest sound of the lowest priority not above the sample's own. The channel handle, or
// negative when no channel can be had.
int playSample(Sample* sample);

// Channel operations; a handle whose play is over is ignored.
void stopChannel(int channel);
void setChannelPaused(int channel, bool paused);
void setChannelFrequency(int channel, int hertz);
void setChannelVolume(int channel, int volume);
void setChannelPan(int channel, int pan);
bool channelPlaying(int channel);  // a paused play still counts as playing

// Streams: decoded while they play, from the start each time; they never take a channel from a sound.
Stream* openStream(const char* path);
int playStream(Stream* stream);  // on any free channel: the channel handle, or negative
void stopStream(Stream* stream);
void closeStream(Stream* stream);
// A stream of sound made while it plays (a movie's sound track): it plays what the program thread pushes
// into the feed, silence while the feed runs dry, and ends once the feed is finished and drained. Played,
// stopped and closed as any stream; it cannot start again from the beginning.
Stream* openFeedStream(std::shared_ptr<SoundFeed> feed);

// Modules: XM, IT, S3M, MOD and the other tracker formats (they loop as their order list says), and
// Standard MIDI files through a General MIDI sound font (played once).
Module* loadModule(const char* path);
void playModule(Module* module);  // from the start
void stopModule(Module* module);
void setModulePaused(Module* module, bool paused);
void setModuleVolume(Module* module, int volume);  // 0 … 255
bool moduleFinished(const Module* module);
void freeModule(Module* module);

// CD audio on drive 0 (the system's first CD drive); every operation is false without a drive.
bool cdStop(int drive);
bool cdSetPaused(int drive, bool paused);
bool cdSetVolume(int drive, int volume);
void cdSetPlayMode(int drive, int mode);
bool cdPlay(int drive, int track);

// Without outputToDevice: mixes the next frames (interleaved stereo) into out.
void renderMix(float* out, int frames);

// Sees every block of output just after it was mixed, on the mixing thread; null to stop.
using OutputObserver = void (*)(const float* stereo, int frames, void* user);
void setOutputObserver(OutputObserver observer, void* user);

}  // namespace sound
