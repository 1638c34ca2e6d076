// The audio commands as a program calls them, playing through SDL's dummy output device.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "audio/audio_test_support.h"
#include "audio/audio_values.h"
#include "support/runtime_error_capture.h"

namespace {

// rate/20 frames at 44100 Hz is 2205 frames, about 50 ms, so the play ends well within waitFor's
// limit.
TEST_F(AudioTest, AGeneratedWavLoadsPlaysAndEnds) {
    constantWav("blip.wav", rate / 20);
    int sound = load("blip.wav");
    ASSERT_NE(sound, 0);
    int channel = PlaySound(sound);
    ASSERT_NE(channel, 0);
    EXPECT_EQ(ChannelPlaying(channel), 1);
    EXPECT_TRUE(waitFor([&] { return ChannelPlaying(channel) == 0; }));
    FreeSound(sound);
    EXPECT_EQ(PlaySound(sound), 0);  // outside debug mode a freed sound is ignored
}

// One second of sound keeps both plays running for the whole test.
TEST_F(AudioTest, OverlappingPlaysGetTheirOwnChannelsAndEndedOnesAreReused) {
    constantWav("long.wav", rate);
    int sound = load("long.wav");
    int first = PlaySound(sound);
    int second = PlaySound(sound);
    EXPECT_NE(first, second);
    EXPECT_EQ(ChannelPlaying(first), 1);
    EXPECT_EQ(ChannelPlaying(second), 1);
    StopChannel(first);
    EXPECT_EQ(ChannelPlaying(first), 0);
    EXPECT_EQ(ChannelPlaying(second), 1);
    // The pool hands out its 4096 slots in turn, then comes round again: the ended channel is taken,
    // the one still playing is passed over.
    for (int play = 2; play < 4096; ++play) {
        // Each channel is stopped at once, so by the end all 4096 slots have been handed out and
        // only second is still playing.
        int channel = PlaySound(sound);
        ASSERT_NE(channel, first);
        ASSERT_NE(channel, second);
        StopChannel(channel);
    }
    // Two plays before the loop and 4094 in it use up all 4096 slots. The next play comes round to
    // first's slot, which ended when it was stopped.
    EXPECT_EQ(PlaySound(sound), first);
    int next = PlaySound(sound);
    EXPECT_NE(next, second);
    EXPECT_NE(next, first);
}

// The cases fit value×255 for volume and (value+1)×127.5 for pan, truncated and clamped, with NaN
// giving 0. For example, 0.1 gives 25.5 → 25 and 140.25 → 140.
TEST_F(AudioTest, VolumeAndPanConvertByTruncation) {
    struct Case {
        float value;
        int volume, pan;
    };
    for (Case c : {Case{-1.0f, 0, 0}, Case{0.0f, 0, 127}, Case{0.5f, 127, 191}, Case{1.0f, 255, 255},
                   Case{0.1f, 25, 140}, Case{2.0f, 255, 255}, Case{-3.0f, 0, 0}, Case{NAN, 0, 0}}) {
        EXPECT_EQ(engineVolume(c.value), c.volume) << c.value;
        EXPECT_EQ(enginePan(c.value), c.pan) << c.value;
    }
    constantWav("tone.wav", 100);
    int sound = load("tone.wav");
    SoundVolume(sound, 0.5f);
    SoundPan(sound, -1.0f);
    // The settings wait on the Sound and are copied to its sample only by the next PlaySound.
    EXPECT_FALSE(soundOf(sound)->settingsApplied);
    EXPECT_EQ(sound::sampleDefaults(soundOf(sound)->sample).volume, 255);  // not yet handed over
    PlaySound(sound);
    EXPECT_TRUE(soundOf(sound)->settingsApplied);
    sound::SampleDefaults defaults = sound::sampleDefaults(soundOf(sound)->sample);
    // 0.5 becomes 127 and pan -1 becomes 0; the frequency stays at the sample's own rate.
    EXPECT_EQ(defaults.volume, 127);
    EXPECT_EQ(defaults.pan, 0);
    EXPECT_EQ(defaults.frequency, rate);
}

// 4410 frames play in 0.1 s at the file's rate. Half the pitch doubles the frames heard and double
// the pitch halves them.
TEST_F(AudioTest, PitchChangesHowLongASoundIsHeard) {
    const int frames = rate / 10;
    constantWav("tone.wav", frames);
    int sound = load("tone.wav");
    startMetering();
    struct Case {
        int pitch;
        int heard;
    };
    for (Case c : {Case{rate, frames}, Case{rate / 2, frames * 2}, Case{rate * 2, frames / 2}}) {
        SoundPitch(sound, c.pitch);
        EXPECT_EQ(framesHeardUntilEnd(PlaySound(sound)), c.heard) << c.pitch << " Hz";
    }
}

// frames is rate/5, 8820 frames.
TEST_F(AudioTest, SoundSettingsReachOnlyLaterPlaysAndChannelPitchAPlayUnderWay) {
    const int frames = rate / 5;
    constantWav("tone.wav", frames);
    int sound = load("tone.wav");
    startMetering();
    int channel = PlaySound(sound);
    PauseChannel(channel);
    SoundPitch(sound, rate * 4);  // for later plays only
    ChannelPitch(channel, rate / 2);
    ResumeChannel(channel);
    // Until the pause took effect it played at the full rate, then at half: between one and two lengths.
    int heard = framesHeardUntilEnd(channel);
    EXPECT_GT(heard, frames);
    EXPECT_LE(heard, frames * 2);
    // The sound's pitch, set to four times the rate while the channel was paused, applies to this
    // new play: 8820/4 = 2205 frames.
    EXPECT_EQ(framesHeardUntilEnd(PlaySound(sound)), frames / 4);
}

// A paused 50 ms sound still reports itself as playing after 200 ms. It ends only once resumed.
TEST_F(AudioTest, PausedChannelsStillPlay) {
    constantWav("blip.wav", rate / 20);
    int channel = PlaySound(load("blip.wav"));
    PauseChannel(channel);
    SDL_Delay(200);
    EXPECT_EQ(ChannelPlaying(channel), 1);
    ResumeChannel(channel);
    EXPECT_TRUE(waitFor([&] { return ChannelPlaying(channel) == 0; }));
}

// The 20 ms sample (882 frames) would have ended long before 200 ms if it were not looping.
TEST_F(AudioTest, LoopedSoundsPlayUntilStopped) {
    constantWav("blip.wav", rate / 50);
    int sound = load("blip.wav");
    LoopSound(sound);
    int channel = PlaySound(sound);
    SDL_Delay(200);
    EXPECT_EQ(ChannelPlaying(channel), 1);
    StopChannel(channel);
    EXPECT_EQ(ChannelPlaying(channel), 0);
}

// Writes an MP3 made from a sine wave, the same bytes under the upper-case name INTRO.MP3, and the
// XM and MIDI fixtures.
class MusicTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ASSERT_TRUE(fixtures::writeMp3("intro.mp3", fixtures::sine(rate / 5, 2, rate, 440, 0.5f), 2, rate));
        std::ifstream mp3("intro.mp3", std::ios::binary);
        writeFile("INTRO.MP3", fixtures::Bytes(std::istreambuf_iterator<char>(mp3), std::istreambuf_iterator<char>()));
        writeFile("tune.xm", fixtures::xmModule());
        writeFile("tune.mid", fixtures::midiFile());
    }
};

TEST_F(MusicTest, TheNameDecidesBetweenStreamAndModuleWithCaseSensitivity) {
    // The returned handle is the channel's address, so dynamic_cast shows which kind of channel
    // the file name picked.
    EXPECT_NE(dynamic_cast<MusicChannel*>(channelOf(music("tune.xm"))), nullptr);
    EXPECT_NE(dynamic_cast<StreamChannel*>(channelOf(music("intro.mp3"))), nullptr);
    EXPECT_EQ(music("INTRO.MP3"), 0);  // not a stream name: tried as a module, which it is not
    EXPECT_NE(dynamic_cast<MusicChannel*>(channelOf(music("tune.mid"))), nullptr);
}

// Playing a name again returns the handle it had before and starts it again, both for a stream and
// for a module that has ended.
TEST_F(MusicTest, PlayingTheSameNameAgainRestartsTheSameChannel) {
    int stream = music("intro.mp3");
    ASSERT_NE(stream, 0);
    EXPECT_EQ(ChannelPlaying(stream), 1);
    EXPECT_TRUE(waitFor([&] { return ChannelPlaying(stream) == 0; }));
    EXPECT_EQ(music("intro.mp3"), stream);
    EXPECT_EQ(ChannelPlaying(stream), 1);

    int module = music("tune.mid");
    ASSERT_NE(module, 0);
    EXPECT_TRUE(waitFor([&] { return ChannelPlaying(module) == 0; }));  // a module that has finished
    EXPECT_EQ(music("tune.mid"), module);
    EXPECT_EQ(ChannelPlaying(module), 1);
    StopChannel(module);
    EXPECT_EQ(ChannelPlaying(module), 0);
}

// The XM module is still playing after 300 ms. Pausing and changing the channel neither stops nor
// ends it.
TEST_F(MusicTest, TrackerModulesKeepPlayingUntilStopped) {
    int module = music("tune.xm");
    SDL_Delay(300);
    EXPECT_EQ(ChannelPlaying(module), 1);
    PauseChannel(module);
    ChannelVolume(module, 0.5f);
    ChannelPitch(module, 1000);  // modules have no pitch or pan: nothing happens
    ChannelPan(module, 1.0f);
    ResumeChannel(module);
    EXPECT_EQ(ChannelPlaying(module), 1);
    StopChannel(module);
    EXPECT_EQ(ChannelPlaying(module), 0);
}

// The fixed seed makes the random bytes the same on every run. Random bytes under each extension,
// an empty file, a missing file and an empty name must all give 0 from both LoadSound and
// PlayMusic.
TEST_F(AudioTest, DamagedOrMissingFilesGiveZero) {
    fixtures::Bytes noise(4000);
    std::srand(11);
    for (auto& byte : noise) byte = static_cast<unsigned char>(std::rand());
    for (const char* name : {"noise.wav", "noise.mp3", "noise.xm", "noise.mid"}) writeFile(name, noise);
    writeFile("empty.ogg", {});
    for (const char* name : {"noise.wav", "noise.mp3", "noise.xm", "noise.mid", "empty.ogg", "missing.wav", ""}) {
        EXPECT_EQ(load(name), 0) << name;
        EXPECT_EQ(music(name), 0) << name;
    }
}

// The backslash and the different letter case still lead to sfx/Blip.wav.
TEST_F(AudioTest, ProgramPathsAreResolved) {
    std::filesystem::create_directory("sfx");
    constantWav("sfx/Blip.wav", 100);
    EXPECT_NE(load("SFX\\blip.WAV"), 0);
}

// 0, a sound handle (which is not a channel) and an arbitrary number must all be ignored, with
// playing reported as 0.
TEST_F(AudioTest, ChannelCommandsIgnoreZeroAndHandlesThatAreNoChannel) {
    constantWav("blip.wav", 100);
    int sound = load("blip.wav");
    for (int handle : {0, sound, 12345}) {
        StopChannel(handle);
        PauseChannel(handle);
        ResumeChannel(handle);
        ChannelPitch(handle, 1000);
        ChannelVolume(handle, 0.5f);
        ChannelPan(handle, 0.0f);
        EXPECT_EQ(ChannelPlaying(handle), 0) << handle;
    }
    EXPECT_EQ(PlaySound(0), 0);
}

// Every PlayCDTrack returns the same handle, and that channel reports playing even after
// StopChannel.
TEST_F(AudioTest, TheCdChannelIsAlwaysPlaying) {
    int cd = PlayCDTrack(1, 1);
    ASSERT_NE(cd, 0);
    EXPECT_EQ(PlayCDTrack(2, 2), cd);
    EXPECT_EQ(PlayCDTrack(3, 3), cd);
    EXPECT_EQ(ChannelPlaying(cd), 1);
    PauseChannel(cd);
    ChannelVolume(cd, 0.5f);
    StopChannel(cd);
    EXPECT_EQ(ChannelPlaying(cd), 1);
}

// sound+4 is a handle that no loaded sound has. Only in debug mode do the sound commands raise
// "Sound does not exist" for it. A real handle, PlaySound(0) and FreeSound of the bogus handle
// raise nothing in either mode.
TEST_F(AudioTest, InDebugModeSoundHandlesAreChecked) {
    constantWav("blip.wav", 100);
    int sound = load("blip.wav");
    const int bogus = sound + 4;
    using Command = void (*)(int);
    const Command commands[] = {
        [](int handle) { LoopSound(handle); },
        [](int handle) { SoundPitch(handle, 1000); },
        [](int handle) { SoundVolume(handle, 0.5f); },
        [](int handle) { SoundPan(handle, 0.5f); },
        [](int handle) { PlaySound(handle); },
    };
    for (bool debug : {true, false}) {
        // debugMode is set for each pass; the second pass leaves it false.
        debugMode = debug;
        for (Command command : commands) {
            EXPECT_EQ(runtimeErrorOf([&] { command(bogus); }),
                      debug ? std::optional<std::string>("Sound does not exist") : std::nullopt);
            EXPECT_EQ(runtimeErrorOf([&] { command(sound); }), std::nullopt);
        }
        EXPECT_EQ(runtimeErrorOf([&] { PlaySound(0); }), std::nullopt);
        EXPECT_EQ(runtimeErrorOf([&] { FreeSound(bogus); }), std::nullopt);
    }
}

TEST_F(HostedTest, TheSoundEngineStartsWithTheFirstCommandThatMakesSomethingToPlay) {
    // The unary plus turns each lambda into a plain function pointer, so all three share one type
    // in the initializer list.
    for (auto makes : {+[] { return LoadSound(newString("missing.wav")); }, +[] { return PlayMusic(newString("missing.xm")); },
                       +[] { return PlayCDTrack(1, 1); }}) {
        ASSERT_TRUE(audio_create());
        EXPECT_EQ(ChannelPlaying(1), 0);
        // Commands that only query, free or adjust must not start the engine, so host_->audio()
        // stays null until makes() runs.
        StopChannel(1), FreeSound(1), SoundVolume(1, 0.5f), ChannelPan(1, 0.5f);
        EXPECT_EQ(PlaySound(1), 0);
        EXPECT_EQ(host_->audio(), nullptr) << "started by a command that needs no engine";
        makes();
        EXPECT_NE(host_->audio(), nullptr);
        audio_destroy();
    }
}

// An SDL driver name that cannot open: audio_create still succeeds, but no engine starts, and
// every command that would make sound returns 0.
TEST(AudioWithoutDevice, StartsAndReturnsZero) {
    // The previous SDL_AUDIODRIVER is saved so it can be restored, or unset if it was absent, at
    // the end.
    const char* previous = SDL_getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string folder = makeTempDir();
    writeFile(folder + "/tune.xm", fixtures::xmModule());
    ASSERT_TRUE(basic_create());
    HostRuntime* host = HostRuntime::create(nullptr, "", nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(audio_create());
    EXPECT_EQ(host->audio(), nullptr);
    EXPECT_EQ(LoadSound(newString(folder + "/tune.xm")), 0);
    EXPECT_EQ(PlayMusic(newString(folder + "/tune.xm")), 0);
    EXPECT_EQ(PlayCDTrack(1, 1), 0);
    EXPECT_EQ(ChannelPlaying(0), 0);
    StopChannel(0);
    audio_destroy();
    HostRuntime::destroy(host);
    basic_destroy();
    std::filesystem::remove_all(folder);
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
