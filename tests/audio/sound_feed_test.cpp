// Feed streams: sound pushed while it plays, as a movie's sound track is.
#include "audio/engine/sound_feed.h"
#include "audio/engine_test_support.h"

namespace {

TEST_F(EngineTest, FeedStreamsPlayWhatIsPushedAndSilenceWhileDry) {
    const int capacity = 8192;
    auto feed = std::make_shared<sound::SoundFeed>(rate, capacity);
    const std::vector<float> level(capacity * 2 + 200, 0.25f);
    ASSERT_EQ(feed->push(level.data(), 3000), 3000);
    int channel = sound::playStream(sound::openFeedStream(feed));
    ASSERT_GE(channel, 0);

    EXPECT_EQ(audibleFrames(render(6000)), 3000);
    EXPECT_TRUE(sound::channelPlaying(channel));  // dry, not ended
    EXPECT_GE(feed->end(), 6000u);                // the silence played counts on the feed's time line

    uint64_t before = feed->end();
    ASSERT_EQ(feed->push(level.data(), 1000), 1000);
    EXPECT_EQ(feed->end(), before + 1000);
    EXPECT_EQ(audibleFrames(render(6000)), 1000);

    // A full ring takes no more; once finished, the stream ends when what is queued has played.
    EXPECT_EQ(feed->push(level.data(), capacity + 100), capacity);
    EXPECT_EQ(feed->space(), 0);
    feed->finish();
    EXPECT_EQ(audibleFrames(render(capacity + 4000)), capacity);
    EXPECT_FALSE(sound::channelPlaying(channel));
}

TEST_F(EngineTest, ClosingAFeedStreamStopsIt) {
    auto feed = std::make_shared<sound::SoundFeed>(rate, 4096);
    const std::vector<float> level(4096 * 2, 0.25f);
    feed->push(level.data(), 4096);
    sound::Stream* stream = sound::openFeedStream(feed);
    int channel = sound::playStream(stream);
    EXPECT_EQ(audibleFrames(render(1000)), 1000);
    sound::closeStream(stream);
    EXPECT_FALSE(sound::channelPlaying(channel));
    EXPECT_EQ(audibleFrames(render(1000)), 0);
}

}  // namespace
