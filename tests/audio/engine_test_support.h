// The sound engine started without a device, mixing to memory on the test's own thread, in a fresh
// folder for the case's sound files.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/engine/sound_engine.h"
#include "audio/sound_fixtures.h"
#include "support/run_process.h"

class EngineTest : public ::testing::Test {
protected:
    static constexpr int rate = 44100;

    void SetUp() override {
        folder_ = makeTempDir();
        ASSERT_TRUE(sound::initialise(rate, 32, 0));
    }
    void TearDown() override {
        sound::shutdown();
        std::filesystem::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // A WAV file of a constant level, so that every frame of it is audible.
    std::string constantWav(const std::string& name, int frames, int channels, float level, int wavRate = rate) {
        std::string file = path(name);
        EXPECT_TRUE(fixtures::writeWav(file, fixtures::constant(frames, channels, level), channels, wavRate));
        return file;
    }

    static std::vector<float> render(int frames) {
        std::vector<float> mix(static_cast<size_t>(frames) * 2);
        sound::renderMix(mix.data(), frames);
        return mix;
    }

    // Frames in which either side is not silent.
    static int audibleFrames(const std::vector<float>& mix) {
        int count = 0;
        for (size_t i = 0; i + 1 < mix.size(); i += 2)
            if (mix[i] != 0.0f || mix[i + 1] != 0.0f) ++count;
        return count;
    }

    static float peak(const std::vector<float>& mix) {
        float level = 0;
        for (float value : mix) level = std::max(level, std::fabs(value));
        return level;
    }

    std::string folder_;
};
