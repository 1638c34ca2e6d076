// The engine's file formats: samples and streams from each decoder, modules, and files it must refuse.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/engine_test_support.h"

namespace {

using fixtures::Bytes;

// Plays a stream to its end; the number of audible frames it gave.
int playStreamToEnd(sound::Stream* stream, int maxFrames) {
    // playStream returns a negative channel when the stream cannot be played; that is only
    // recorded as a failure, and the loop below then ends at once because such a channel is not
    // playing.
    int channel = sound::playStream(stream);
    EXPECT_GE(channel, 0);
    int audible = 0;
    // Renders blocks of 4410 frames until the channel stops or maxFrames is passed. Audible frames
    // are counted one by one, not per block: a 10000-frame stream takes three blocks (13230 frames
    // rendered) and still returns 10000.
    for (int done = 0; done < maxFrames && sound::channelPlaying(channel); done += 4410) {
        std::vector<float> mix(4410 * 2);
        sound::renderMix(mix.data(), 4410);
        // The mix is interleaved left and right, hence the step of two; a frame counts once if
        // either side is nonzero.
        for (size_t i = 0; i < mix.size(); i += 2) audible += mix[i] != 0.0f || mix[i + 1] != 0.0f;
    }
    // A stream still playing after maxFrames fails here, so a stream that never ends is reported
    // instead of being miscounted.
    EXPECT_FALSE(sound::channelPlaying(channel));
    return audible;
}

// Loading a file whole and streaming it must give a mix equal sample for sample, so the stream's
// buffering neither drops nor repeats frames. The peak check keeps two silent renders from passing
// as equal.
TEST_F(EngineTest, AStreamPlaysLikeTheSameSoundLoadedWhole) {
    std::string file = path("tone.wav");
    ASSERT_TRUE(fixtures::writeWav(file, fixtures::sine(10000, 2, rate, 440, 0.5f), 2, rate));
    sound::playSample(sound::loadSample(file.c_str()));
    std::vector<float> whole = render(12000);
    sound::playStream(sound::openStream(file.c_str()));
    std::vector<float> streamed = render(12000);
    // The comparison is exact, with no tolerance, so both paths must decode, convert and mix
    // identically.
    EXPECT_EQ(whole, streamed);
    EXPECT_GT(peak(streamed), 0.45f);
}

// The sound at half the output rate must come out at twice its length, and it must do so on both
// plays.
TEST_F(EngineTest, StreamsAreResampledAndRestartFromTheirStart) {
    // 5000 frames recorded at 22.05 kHz last 10000 output frames.
    sound::Stream* stream = sound::openStream(constantWav("half.wav", 5000, 1, 0.25f, rate / 2).c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(playStreamToEnd(stream, 100000), 10000);
    // Playing the same stream again after it has ended must start it from its first frame, giving
    // the full 10000 frames a second time.
    EXPECT_EQ(playStreamToEnd(stream, 100000), 10000);
}

TEST_F(EngineTest, StoppedStreamsFallSilent) {
    sound::Stream* stream = sound::openStream(constantWav("long.wav", 100000, 1, 0.25f).c_str());
    int channel = sound::playStream(stream);
    EXPECT_EQ(audibleFrames(render(1000)), 1000);
    // stopStream must end the channel at once, so the next render holds nothing of the stream.
    sound::stopStream(stream);
    EXPECT_FALSE(sound::channelPlaying(channel));
    EXPECT_EQ(audibleFrames(render(1000)), 0);
}

// Each compressed format is tried both ways. The sample must report the file's own rate as its
// default frequency, and the stream must last about the 44100 frames written.
TEST_F(EngineTest, CompressedFormatsDecodeAsSamplesAndStreams) {
    struct Case {
        const char* name;
        bool (*write)(const std::string&, const std::vector<float>&, int, int);
    };
    for (Case c : {Case{"tone.ogg", fixtures::writeOgg}, Case{"tone.mp3", fixtures::writeMp3}}) {
        std::string file = path(c.name);
        ASSERT_TRUE(c.write(file, fixtures::sine(44100, 2, rate, 440, 0.5f), 2, rate)) << c.name;
        sound::Sample* sample = sound::loadSample(file.c_str());
        ASSERT_NE(sample, nullptr) << c.name;
        EXPECT_EQ(sound::sampleDefaults(sample).frequency, rate);
        sound::playSample(sample);
        EXPECT_GT(peak(render(22050)), 0.4f) << c.name;
        // This brings the one-second sample to its end (22050 + 44100 frames rendered) before the
        // stream starts. The stream's audible count then holds none of the sample.
        render(44100);
        sound::Stream* stream = sound::openStream(file.c_str());
        ASSERT_NE(stream, nullptr) << c.name;
        // Encoders may pad the ends with a little silence.
        EXPECT_NEAR(playStreamToEnd(stream, 200000), 44100, 3000) << c.name;
    }
}

TEST_F(EngineTest, MpegWithJunkBeforeItStillDecodes) {
    std::string clean = path("clean.mp3");
    ASSERT_TRUE(fixtures::writeMp3(clean, fixtures::sine(22050, 1, rate, 440, 0.5f), 1, rate));
    // The clean MP3 is placed after 300 bytes of 0x55, so the decoder must search past them for
    // the first frame.
    Bytes bytes = Bytes(300, 0x55);
    std::ifstream in(clean, std::ios::binary);
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    writeFile(path("junk.mp3"), bytes);
    sound::Sample* sample = sound::loadSample(path("junk.mp3").c_str());
    ASSERT_NE(sample, nullptr);
    sound::playSample(sample);
    EXPECT_GT(peak(render(11025)), 0.4f);
}

// Damaged frames are skipped without a word on the standard error: the runtime writes nothing itself.
TEST_F(EngineTest, DamagedMpegFramesAreSkippedQuietly) {
    std::string clean = path("clean.mp3");
    ASSERT_TRUE(fixtures::writeMp3(clean, fixtures::sine(rate, 2, rate, 440, 0.5f), 2, rate));
    Bytes bytes;
    {
        std::ifstream in(clean, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every 200th byte from offset 1000 on is overwritten with 0xFF. This damages frames all
    // through the file but leaves its first 1000 bytes whole.
    for (size_t at = 1000; at < bytes.size(); at += 200) bytes[at] = 0xFF;
    writeFile(path("damaged.mp3"), bytes);

    std::string errors = path("stderr.txt");
    // Flushing before the swap keeps earlier buffered output out of the capture file. The second
    // flush, before restoring, pushes anything written during decoding into it.
    std::fflush(stderr);
    // The original standard error is kept with dup. dup2 then points descriptor 2 at the capture
    // file for the load, open and play, and back afterwards. No assertion sits between the two
    // dup2 calls, so the test cannot leave early while descriptor 2 points at the file.
    int saved = dup(STDERR_FILENO);
    int capture = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(capture, 0);
    dup2(capture, STDERR_FILENO);
    sound::Sample* sample = sound::loadSample(path("damaged.mp3").c_str());
    sound::Stream* stream = sound::openStream(path("damaged.mp3").c_str());
    // A refused stream counts as zero frames, which fails the check below without touching a null
    // stream.
    int streamed = stream ? playStreamToEnd(stream, 200000) : 0;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(capture);

    EXPECT_NE(sample, nullptr);
    EXPECT_GT(streamed, 0);
    // An empty capture file means nothing at all was written to standard error while the damaged
    // file was loaded, opened and played.
    EXPECT_EQ(std::filesystem::file_size(errors), 0u);
}

// Floating-point files may hold values beyond full scale, or no numbers at all: they are held to full
// scale and silence, and a sound mixed beside them is still heard.
TEST_F(EngineTest, FloatSamplesAreHeldToFullScale) {
    const std::vector<float> stored = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 2.0f, 0.5f, -0.5f};
    // The expected output for each stored value: NaN becomes 0, infinities and anything past ±1
    // are held at ±1, and values inside pass unchanged.
    const float played[] = {0.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 0.5f, -0.5f};
    const int frames = static_cast<int>(stored.size());
    ASSERT_TRUE(fixtures::writeFloatWav(path("float.wav"), stored, 1, rate));
    sound::Sample* sample = sound::loadSample(path("float.wav").c_str());
    ASSERT_NE(sample, nullptr);
    sound::setSampleDefaults(sample, {rate, 51, 0, 128});  // a fifth of full volume, on the left only
    sound::Sample* beside = sound::loadSample(constantWav("beside.wav", frames, 1, 0.25f).c_str());
    sound::setSampleDefaults(beside, {rate, 255, 255, 128});  // on the right only
    sound::playSample(sample);
    sound::playSample(beside);
    std::vector<float> mix = render(frames);
    // The left side carries only the float sample, scaled by 51/255 = 0.2; the right carries only
    // the 0.25 constant. A bad stored value therefore shows on the left, and the right shows it
    // did not spoil the other voice.
    for (int frame = 0; frame < frames; ++frame) {
        EXPECT_NEAR(mix[frame * 2], played[frame] * 0.2f, 1e-6) << "stored " << stored[frame];
        EXPECT_NEAR(mix[frame * 2 + 1], 0.25f, 1e-4) << "stored " << stored[frame];
    }
}

TEST_F(EngineTest, RawFilesAreSixteenBitStereo) {
    Bytes bytes;
    // 00 20 little-endian is 0x2000 = 8192, and 8192 / 32768 = 0.25. 00 E0 is 0xE000 = -8192,
    // which gives -0.25.
    for (int frame = 0; frame < 1000; ++frame) bytes.insert(bytes.end(), {0x00, 0x20, 0x00, 0xE0});  // ±0.25
    writeFile(path("sound.raw"), bytes);
    sound::Sample* sample = sound::loadSample(path("sound.raw").c_str());
    ASSERT_NE(sample, nullptr);
    sound::playSample(sample);
    // Rendering 1100 frames of a 1000-frame sound also shows that it stops at its end. mix[2] and
    // mix[3] are the left and right of frame 1.
    std::vector<float> mix = render(1100);
    EXPECT_FLOAT_EQ(mix[2], 0.25f);
    EXPECT_FLOAT_EQ(mix[3], -0.25f);
    EXPECT_EQ(audibleFrames(mix), 1000);
    writeFile(path("sound.bin"), bytes);  // the same bytes under another name are no sound
    EXPECT_EQ(sound::loadSample(path("sound.bin").c_str()), nullptr);
}

TEST_F(EngineTest, TrackerModulesPlayOnAsTheirOrderListSays) {
    writeFile(path("tune.xm"), fixtures::xmModule());
    sound::Module* module = sound::loadModule(path("tune.xm").c_str());
    ASSERT_NE(module, nullptr);
    // A loaded module that has not been played counts as finished; only playModule clears that.
    EXPECT_TRUE(sound::moduleFinished(module));
    sound::playModule(module);
    EXPECT_FALSE(sound::moduleFinished(module));
    // The pattern lasts 16 rows × 6 ticks at 125 BPM: 1.92 s. It is heard at the pitch of its note (C-4
    // plays the 64-byte loop at 8363 Hz: 130.7 Hz), and goes round again.
    std::vector<float> first = render(rate);
    EXPECT_GT(peak(first), 0.05f);
    int crossings = 0;
    // This counts sign changes on the left channel over one second. A square wave crosses twice
    // per cycle, so half the count is its frequency in hertz.
    for (size_t i = 2; i < first.size(); i += 2) crossings += (first[i] >= 0) != (first[i - 2] >= 0);
    EXPECT_NEAR(crossings / 2.0, 130.7, 1.0);
    // Three seconds rendered in all, past the 1.92 s pattern, so the peak that follows shows that
    // the order list went round rather than ending.
    render(rate * 2);
    EXPECT_GT(peak(render(rate / 2)), 0.05f);
    EXPECT_FALSE(sound::moduleFinished(module));
    // Pausing and zero volume must each silence the module without finishing it. Each is undone
    // before the next step, so the silence after stopModule is tested on its own.
    sound::setModulePaused(module, true);
    EXPECT_EQ(audibleFrames(render(1000)), 0);
    sound::setModulePaused(module, false);
    sound::setModuleVolume(module, 0);
    EXPECT_EQ(audibleFrames(render(1000)), 0);
    sound::setModuleVolume(module, 255);
    sound::stopModule(module);
    EXPECT_TRUE(sound::moduleFinished(module));
    EXPECT_EQ(audibleFrames(render(1000)), 0);
}

TEST_F(EngineTest, MidiFilesPlayOnceThroughTheSoundFont) {
    writeFile(path("tune.mid"), fixtures::midiFile());
    sound::Module* module = sound::loadModule(path("tune.mid").c_str());
    ASSERT_NE(module, nullptr);
    for (int play = 0; play < 2; ++play) {
        sound::playModule(module);
        EXPECT_GT(peak(render(rate / 4)), 0.01f) << "play " << play;
        int rendered = rate / 4;
        // Renders in tenth-second steps until the module finishes, capped at ten seconds. The
        // count starts from the quarter second already rendered.
        for (; !sound::moduleFinished(module) && rendered < rate * 10; rendered += rate / 10) render(rate / 10);
        // Both passes must finish, so the second pass shows that playModule restarts a module that
        // has already finished.
        EXPECT_TRUE(sound::moduleFinished(module)) << "play " << play;
        EXPECT_GE(rendered, rate / 2);  // the note lasts half a second
    }
}

TEST_F(EngineTest, DamagedAndForeignFilesAreRefused) {
    std::string wav = path("good.wav");
    ASSERT_TRUE(fixtures::writeWav(wav, fixtures::sine(1000, 1, rate, 440, 0.5f), 1, rate));
    Bytes good;
    {
        std::ifstream in(wav, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Bytes noise(5000);
    // A fixed seed makes the noise bytes the same on every run.
    std::srand(7);
    for (auto& byte : noise) byte = static_cast<unsigned char>(std::rand());
    Bytes headerOnly(good.begin(), good.begin() + 44);
    Bytes badHeader = good;
    badHeader[22] = 0;  // no channels
    Bytes truncatedXm = fixtures::xmModule();
    // The XM header fields take 17 + 20 + 1 + 20 + 2 + 4 + 2 + 2 = 68 bytes up to the restart
    // position. At 70 bytes the file ends inside the channel count, before the order table.
    truncatedXm.resize(70);
    Bytes badMidi = fixtures::midiFile();
    // The MThd chunk takes 14 bytes, so 16 bytes stop partway through the MTrk tag.
    badMidi.resize(16);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Every file goes through all three loaders, so each loader must refuse other formats as well
    // as damaged files of its own.
    for (const Case& c : {Case{"empty.wav", {}}, Case{"noise.wav", noise}, Case{"header.wav", headerOnly},
                          Case{"channels.wav", badHeader}, Case{"text.mp3", Bytes{'h', 'e', 'l', 'l', 'o'}},
                          Case{"cut.xm", truncatedXm}, Case{"cut.mid", badMidi}}) {
        writeFile(path(c.name), c.bytes);
        EXPECT_EQ(sound::loadSample(path(c.name).c_str()), nullptr) << c.name;
        EXPECT_EQ(sound::openStream(path(c.name).c_str()), nullptr) << c.name;
        EXPECT_EQ(sound::loadModule(path(c.name).c_str()), nullptr) << c.name;
    }
    // A path that does not exist, folder_ and an empty string must all be refused by every loader.
    for (std::string missing : {path("missing.wav"), folder_, std::string()}) {
        EXPECT_EQ(sound::loadSample(missing.c_str()), nullptr) << missing;
        EXPECT_EQ(sound::openStream(missing.c_str()), nullptr) << missing;
        EXPECT_EQ(sound::loadModule(missing.c_str()), nullptr) << missing;
    }
    // A valid WAV that loadSample takes must still be refused by loadModule.
    EXPECT_EQ(sound::loadModule(wav.c_str()), nullptr);  // a sound file is no module
}

}  // namespace
