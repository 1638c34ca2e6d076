// The audio module started as in a program, over SDL's dummy output device (its mixer runs on SDL's
// audio thread in real time), in a fresh current folder for the case's sound files.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "audio/audio_commands.h"
#include "audio/audio_driver.h"
#include "audio/engine/sound_engine.h"
#include "audio/sound_fixtures.h"
#include "core/rt_string.h"
#include "support/hosted_test.h"

// Waits, without deciding anything by the time taken, until done() holds; false after a generous limit.
template <class Condition>
bool waitFor(Condition done, int limitMilliseconds = 10000) {
    for (int waited = 0; waited < limitMilliseconds; waited += 2) {
        if (done()) return true;
        SDL_Delay(2);
    }
    return done();
}

// Counts what the device is given, block by block, from the mixing thread.
struct OutputMeter {
    std::atomic<int> audibleFrames{0};
    std::atomic<int> blocks{0};

    static void observe(const float* stereo, int frames, void* user) {
        auto& meter = *static_cast<OutputMeter*>(user);
        int audible = 0;
        for (int frame = 0; frame < frames; ++frame) audible += stereo[frame * 2] != 0 || stereo[frame * 2 + 1] != 0;
        meter.audibleFrames += audible;
        ++meter.blocks;
    }
    // Lets the mixer finish the block it may be in, so that the counts are complete.
    bool settle() {
        int seen = blocks;
        return waitFor([&] { return blocks >= seen + 2; });
    }
};

class AudioTest : public HostedTest {
protected:
    static constexpr int rate = 44100;

    void SetUp() override {
        HostedTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(audio_create());
        EXPECT_EQ(host_->audio(), nullptr) << "the engine waits for the first command that needs it";
        EXPECT_EQ(LoadSound(newString("missing.wav")), 0);
        ASSERT_NE(host_->audio(), nullptr) << "no audio driver: SDL_AUDIODRIVER=dummy is expected";
    }

    void TearDown() override {
        audio_destroy();
        EXPECT_EQ(host_->audio(), nullptr);
        HostedTest::TearDown();
    }

    // A WAV file of a constant level in the case's folder: every frame of it is audible.
    static void constantWav(const std::string& name, int frames, float level = 0.25f) {
        ASSERT_TRUE(fixtures::writeWav(name, fixtures::constant(frames, 1, level), 1, rate));
    }

    static int load(const std::string& name) { return LoadSound(newString(name)); }
    static int music(const std::string& name) { return PlayMusic(newString(name)); }
    static Sound* soundOf(int handle) { return reinterpret_cast<Sound*>(static_cast<intptr_t>(handle)); }
    static Channel* channelOf(int handle) { return reinterpret_cast<Channel*>(static_cast<intptr_t>(handle)); }

    // Counts the output from here on; the meter outlives the device, which closes in TearDown.
    void startMetering() { sound::setOutputObserver(&OutputMeter::observe, &meter_); }

    // The audible frames the output gets while channel plays, from a call to its end.
    int framesHeardUntilEnd(int channel) {
        int before = meter_.audibleFrames;
        EXPECT_TRUE(waitFor([&] { return ChannelPlaying(channel) == 0; }));
        EXPECT_TRUE(meter_.settle());
        return meter_.audibleFrames - before;
    }

    OutputMeter meter_;
};
