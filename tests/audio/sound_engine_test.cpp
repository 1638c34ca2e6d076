// The sound engine mixing to memory: what each play puts into the output.
#include "audio/engine_test_support.h"

namespace {

// 4410 frames at the mix rate are heard for 4410 frames. Twice the frequency halves that, and a
// quarter of the frequency gives 17640, still within the 22050 frames rendered.
TEST_F(EngineTest, FrequencySetsHowLongASamplePlays) {
    const int frames = 4410;
    sound::Sample* sample = sound::loadSample(constantWav("tone.wav", frames, 1, 0.25f).c_str());
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sound::sampleDefaults(sample).frequency, rate);
    struct Case {
        int frequency;
        int audible;
    };
    for (Case c : {Case{rate, frames}, Case{rate * 2, frames / 2}, Case{rate / 2, frames * 2},
                   Case{rate / 4, frames * 4}}) {
        // The fields are frequency, volume, pan and priority; the priority of 128 here is also
        // used as the default elsewhere in this file.
        sound::setSampleDefaults(sample, {c.frequency, 255, 128, 128});
        int channel = sound::playSample(sample);
        ASSERT_GE(channel, 0);
        EXPECT_EQ(audibleFrames(render(frames * 5)), c.audible) << c.frequency << " Hz";
        EXPECT_FALSE(sound::channelPlaying(channel));
    }
}

// The first render plays 2205 of the 4410 frames. At half the rate the remaining 2205 take 4410
// output frames.
TEST_F(EngineTest, ChannelFrequencyChangesAPlayUnderWay) {
    const int frames = 4410;
    sound::Sample* sample = sound::loadSample(constantWav("tone.wav", frames, 1, 0.25f).c_str());
    int channel = sound::playSample(sample);
    EXPECT_EQ(audibleFrames(render(frames / 2)), frames / 2);
    sound::setChannelFrequency(channel, rate / 2);  // the other half now takes twice as long
    EXPECT_EQ(audibleFrames(render(frames * 3)), frames);
}

// Pan 127 and 128 both give full level on each side; moving away from the centre scales the far
// side by distance/127. Samples 8 and 9 are the left and right of frame 4.
TEST_F(EngineTest, VolumeAndPanSetEachSide) {
    sound::Sample* sample = sound::loadSample(constantWav("level.wav", 1000, 1, 0.5f).c_str());
    struct Case {
        int volume, pan;
        float left, right;
    };
    for (Case c : {Case{255, 128, 0.5f, 0.5f}, Case{255, 127, 0.5f, 0.5f}, Case{255, 0, 0.5f, 0.0f},
                   Case{255, 255, 0.0f, 0.5f}, Case{255, 64, 0.5f, 0.5f * 64 / 127},
                   Case{255, 191, 0.5f * 64 / 127, 0.5f}, Case{127, 0, 0.5f * 127 / 255, 0.0f},
                   Case{0, 128, 0.0f, 0.0f}}) {
        sound::setSampleDefaults(sample, {rate, c.volume, c.pan, 128});
        int channel = sound::playSample(sample);
        std::vector<float> mix = render(10);
        EXPECT_NEAR(mix[8], c.left, 1e-4) << "volume " << c.volume << " pan " << c.pan;
        EXPECT_NEAR(mix[9], c.right, 1e-4) << "volume " << c.volume << " pan " << c.pan;
        sound::stopChannel(channel);
        EXPECT_FALSE(sound::channelPlaying(channel));
    }
}

// Volume 51 of 255 is 0.2 of the 0.5 level, giving 0.1, and pan 255 sends all of it to the right.
TEST_F(EngineTest, ChannelVolumeAndPanChangeAPlayUnderWay) {
    sound::Sample* sample = sound::loadSample(constantWav("level.wav", 1000, 1, 0.5f).c_str());
    int channel = sound::playSample(sample);
    render(10);
    sound::setChannelVolume(channel, 51);
    sound::setChannelPan(channel, 255);
    std::vector<float> mix = render(10);
    EXPECT_NEAR(mix[0], 0.0f, 1e-6);
    EXPECT_NEAR(mix[1], 0.1f, 1e-4);
}

TEST_F(EngineTest, StereoSamplesKeepTheirSides) {
    std::vector<float> frames;
    for (int i = 0; i < 100; ++i) frames.insert(frames.end(), {0.25f, -0.5f});
    ASSERT_TRUE(fixtures::writeWav(path("stereo.wav"), frames, 2, rate));
    sound::Sample* sample = sound::loadSample(path("stereo.wav").c_str());
    sound::playSample(sample);
    std::vector<float> mix = render(4);
    // Samples 4 and 5 are frame 2, where the file's left and right values appear unchanged.
    EXPECT_NEAR(mix[4], 0.25f, 1e-4);
    EXPECT_NEAR(mix[5], -0.5f, 1e-4);
}

TEST_F(EngineTest, LoopingSamplePlaysUntilStopped) {
    sound::Sample* sample = sound::loadSample(constantWav("loop.wav", 100, 1, 0.25f).c_str());
    sound::setSampleLoopMode(sample, sound::loopNormal);
    int channel = sound::playSample(sample);
    // The 100-frame sample repeats to fill all 1000 frames.
    EXPECT_EQ(audibleFrames(render(1000)), 1000);
    EXPECT_TRUE(sound::channelPlaying(channel));
    sound::stopChannel(channel);
    EXPECT_EQ(audibleFrames(render(100)), 0);
}

TEST_F(EngineTest, PausedPlaysHoldTheirPlace) {
    sound::Sample* sample = sound::loadSample(constantWav("tone.wav", 1000, 1, 0.25f).c_str());
    int channel = sound::playSample(sample);
    // 400 of the 1000 frames are played before the pause, so 600 remain to be heard after it.
    render(400);
    sound::setChannelPaused(channel, true);
    EXPECT_EQ(audibleFrames(render(2000)), 0);
    EXPECT_TRUE(sound::channelPlaying(channel));
    sound::setChannelPaused(channel, false);
    EXPECT_EQ(audibleFrames(render(2000)), 600);
}

// The first play ends during the first render. Stopping it and setting its volume afterwards must
// leave the second play untouched, so all 100 of its frames are heard.
TEST_F(EngineTest, AStaleHandleNeverReachesALaterPlay) {
    sound::Sample* sample = sound::loadSample(constantWav("short.wav", 100, 1, 0.25f).c_str());
    int first = sound::playSample(sample);
    render(200);
    int second = sound::playSample(sample);
    EXPECT_NE(first, second);
    sound::stopChannel(first);
    sound::setChannelVolume(first, 0);
    EXPECT_TRUE(sound::channelPlaying(second));
    EXPECT_EQ(audibleFrames(render(200)), 100);
}

TEST_F(EngineTest, BusyChannelsGoToTheOldestPlayOfLowestPriority) {
    sound::shutdown();
    // Only two channels, so the third play has to take one.
    ASSERT_TRUE(sound::initialise(rate, 2, 0));
    sound::Sample* sample = sound::loadSample(constantWav("long.wav", 10000, 1, 0.25f).c_str());
    sound::Sample* important = sound::loadSample(constantWav("alarm.wav", 10000, 1, 0.25f).c_str());
    sound::setSampleDefaults(important, {rate, 255, 128, 200});
    int first = sound::playSample(sample);
    int second = sound::playSample(sample);
    int third = sound::playSample(sample);  // takes the oldest
    ASSERT_GE(third, 0);
    EXPECT_FALSE(sound::channelPlaying(first));
    EXPECT_TRUE(sound::channelPlaying(second));
    // With priority 200 the alarm takes the channel of the older 128 play, second. The next
    // important play takes third's channel.
    int alarm = sound::playSample(important);
    EXPECT_FALSE(sound::channelPlaying(second));
    sound::playSample(important);
    // Both channels now play priority 200: nothing of priority 128 may take them.
    EXPECT_LT(sound::playSample(sample), 0);
    EXPECT_TRUE(sound::channelPlaying(alarm));
}

TEST_F(EngineTest, FreeingASampleStopsItsPlays) {
    sound::Sample* sample = sound::loadSample(constantWav("tone.wav", 10000, 1, 0.25f).c_str());
    int channel = sound::playSample(sample);
    render(10);
    // Freeing the sample ends its play at once, and nothing of it is mixed afterwards.
    sound::freeSample(sample);
    EXPECT_FALSE(sound::channelPlaying(channel));
    EXPECT_EQ(audibleFrames(render(100)), 0);
}

// 32 plays at 0.9 would sum to 28.8. The peak stays at or under 1 yet above 0.99, so the mix is
// bent rather than cut down to a quiet level.
TEST_F(EngineTest, ThirtyTwoLoudPlaysStayWithinFullScale) {
    sound::Sample* sample = sound::loadSample(constantWav("loud.wav", 1000, 1, 0.9f).c_str());
    for (int plays = 0; plays < 32; ++plays) ASSERT_GE(sound::playSample(sample), 0);
    float level = peak(render(500));
    EXPECT_LE(level, 1.0f);
    EXPECT_GT(level, 0.99f);
}

}  // namespace
