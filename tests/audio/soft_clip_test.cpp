/*
 * Checks that sound::softClip passes 0.5 and -0.8 unchanged, gives 0.8+0.2·tanh(1) at 1, and, over
 * a 0.001 ramp up to 40, rises smoothly, stays at or under 1 and is symmetric about zero.
 */
#include "audio/engine/soft_clip.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftClip, PassesNormalLevelsAndBendsLoudOnesSmoothly) {
    EXPECT_EQ(sound::softClip(0.5f), 0.5f);
    EXPECT_EQ(sound::softClip(-0.8f), -0.8f);
    EXPECT_NEAR(sound::softClip(1.0f), 0.8f + 0.2f * std::tanh(1.0f), 1e-6);
    float previous = 0;
    for (float level = 0; level < 40; level += 0.001f) {
        float bent = sound::softClip(level);
        EXPECT_GE(bent, previous) << level;   // never folds back
        EXPECT_LE(bent - previous, 0.0011f);  // no step at the knee
        EXPECT_LE(bent, 1.0f);
        EXPECT_FLOAT_EQ(sound::softClip(-level), -bent);
        previous = bent;
    }
}

}  // namespace
