// The sound engine's cost and latency: the CPU time of mixing 32 playing channels (resampled, mono and
// stereo, with and without a streamed MP3) as a fraction of real time, and the time from a play to the
// first audible block handed to the output device. Run with SDL_AUDIODRIVER=dummy (or a real device);
// prints one line per measurement.
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/engine/audio_output.h"
#include "audio/engine/sound_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
// Sample rate the engine runs at and the rate of the mono and click files; it also turns mixed
// frame counts into seconds of audio.
constexpr int rate = 44100;

// Writes the given number of frames of interleaved float samples at 0.3 amplitude, with channel 0
// at 220 Hz and each further channel 110 Hz higher; returns false when libsndfile cannot open the
// file or reports an error on closing.
bool writeSine(const std::string& path, int frames, int channels, int fileRate, int format) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = fileRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> samples;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(0.3f * std::sin(2.0f * float(M_PI) * (220 + 110 * channel) * frame / fileRate));
    sf_writef_float(file, samples.data(), frames);
    return sf_close(file) == 0;
}

// Starts the given number of looping samples, alternately mono at 44.1 kHz and stereo at 22.05 kHz, each at
// its own pitch so that every one is resampled.
bool startLoopingVoices(const std::string& folder, int count) {
    std::string mono = folder + "/mono.wav", stereo = folder + "/stereo.wav";
    if (!writeSine(mono, rate, 1, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16) ||
        !writeSine(stereo, rate / 2, 2, rate / 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16))
        return false;
    // Both samples are loaded once and shared by every voice of their kind, so a failed load is
    // caught only when a voice first picks that sample. Because setSampleDefaults changes the
    // shared sample, each voice reads back what the previous voice of its kind stored, and the
    // percentages multiply: if mono voice 0 leaves 39690, mono voice 2 sets 39690 × 92 / 100.
    sound::Sample* samples[2] = {sound::loadSample(mono.c_str()), sound::loadSample(stereo.c_str())};
    for (int voice = 0; voice < count; ++voice) {
        sound::Sample* sample = samples[voice % 2];
        if (!sample) return false;
        sound::SampleDefaults defaults = sound::sampleDefaults(sample);
        defaults.frequency = defaults.frequency * (90 + voice) / 100;
        defaults.volume = 40;
        sound::setSampleDefaults(sample, defaults);
        sound::setSampleLoopMode(sample, sound::loopNormal);
        // A negative channel from playSample is a failed start; the setup then fails instead of
        // mixing fewer voices.
        if (sound::playSample(sample) < 0) return false;
    }
    return true;
}

// Calls renderMix directly for as many whole blocks as fit into the given seconds and compares the
// steady-clock time spent with the audio made. The audio length uses the truncated block count, so
// the ratio matches the work actually done.
void measureMixing(const char* name, double seconds) {
    const int block = sound::AudioOutput::bufferFrames;
    std::vector<float> out(block * 2);
    int blocks = static_cast<int>(seconds * rate / block);
    auto start = Clock::now();
    for (int i = 0; i < blocks; ++i) sound::renderMix(out.data(), block);
    double spent = std::chrono::duration<double>(Clock::now() - start).count();
    double audio = double(blocks) * block / rate;
    std::printf("%-44s %7.2f ms per second of audio  (%.2f%% of one core)\n", name, spent * 1000 / audio,
                spent / audio * 100);
}

std::atomic<long long> firstAudible{0};  // steady-clock nanoseconds, 0 until a block was audible

// Output observer: stores the time of the first block holding any non-zero sample, then does
// nothing until firstAudible is set back to 0.
void watchOutput(const float* stereo, int frames, void*) {
    if (firstAudible.load()) return;
    for (int i = 0; i < frames * 2; ++i) {
        if (stereo[i] != 0.0f) {
            firstAudible = Clock::now().time_since_epoch().count();
            return;
        }
    }
}

// Plays a 10 ms click (441 frames) 50 times through a real device. With 50 sorted results, the
// median is at index 25, the 90% figure at index 45, and the maximum is the last entry.
void measureLatency(const std::string& folder) {
    if (!sound::initialise(rate, 32, sound::outputToDevice)) {
        std::printf("latency: no output device\n");
        return;
    }
    std::string click = folder + "/click.wav";
    writeSine(click, rate / 100, 1, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    sound::Sample* sample = sound::loadSample(click.c_str());
    sound::setOutputObserver(&watchOutput, nullptr);
    std::vector<double> latencies;
    for (int trial = 0; trial < 50; ++trial) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + trial % 7));  // the click is over
        // Cleared before the play, so a time stored for an earlier click cannot be taken for this
        // one.
        firstAudible = 0;
        long long start = Clock::now().time_since_epoch().count();
        int channel = sound::playSample(sample);
        while (!firstAudible.load() && channel >= 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        // Uses the observer's own timestamp, not the moment the poll saw it, so the 100 µs polling
        // step adds nothing; dividing nanoseconds by 1e6 gives milliseconds.
        latencies.push_back((firstAudible.load() - start) / 1e6);
    }
    sound::setOutputObserver(nullptr, nullptr);
    sound::shutdown();
    std::sort(latencies.begin(), latencies.end());
    std::printf("%-44s median %.2f ms, 90%% %.2f ms, max %.2f ms; device buffer %.1f ms more\n",
                "play to first audible output block", latencies[latencies.size() / 2],
                latencies[latencies.size() * 9 / 10], latencies.back(),
                1000.0 * sound::AudioOutput::bufferFrames / rate);
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "vorn_audio_bench").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    if (!sound::initialise(rate, 32, 0) || !startLoopingVoices(folder, 32)) {
        std::fprintf(stderr, "cannot start the sound engine\n");
        return 1;
    }
    measureMixing("mix 32 looping channels, resampled", 60);
    sound::shutdown();

    std::string mp3 = folder + "/music.mp3";
    // The MP3 is 70 seconds long (rate × 70 frames), more than the 60 seconds mixed, so the stream
    // does not run out while it is measured.
    if (!sound::initialise(rate, 32, 0) || !startLoopingVoices(folder, 31) ||
        !writeSine(mp3, rate * 70, 2, rate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) ||
        sound::playStream(sound::openStream(mp3.c_str())) < 0) {
        std::fprintf(stderr, "cannot start the stream\n");
        return 1;
    }
    measureMixing("mix 31 channels and a streamed MP3", 60);
    sound::shutdown();

    measureLatency(folder);
    std::filesystem::remove_all(folder);
    return 0;
}
