// A movie's sound track through the sound engine (mixing to memory here): queued ahead of the pictures at
// its time, silent where it has gaps, stopped by CloseMovie and by the closing of the display.
#include "core/virtual_clock.h"
#include "movie_test_support.h"

using namespace movie_test;

namespace {

// The share of each tenth of a second of mix that is audible.
std::vector<int> audibleTenths(const std::vector<float>& mix, int rate) {
    std::vector<int> tenths;
    size_t tenth = static_cast<size_t>(rate / 10) * 2;
    for (size_t start = 0; start + tenth <= mix.size(); start += tenth) {
        int audible = 0;
        for (size_t i = start; i < start + tenth; i += 2) audible += std::fabs(mix[i]) > 0.01f;
        tenths.push_back(audible * 100 / (rate / 10));
    }
    return tenths;
}

TEST_F(MovieTest, TheSoundTrackPlaysUntilCloseMovie) {
    MovieSpec spec;
    spec.soundCodec = "aac";
    spec.framesPerSecond = 2;
    spec.frames = 4;  // two seconds
    int movie = open(make("tone.mp4", spec));
    ASSERT_NE(movie, 0);
    // Opening queues the first half second; the tone is a sine at half of full scale.
    EXPECT_NEAR(peak(render(mixRate / 4)), 0.5f, 0.1f);
    EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 1);
    EXPECT_NEAR(peak(render(mixRate / 4)), 0.5f, 0.1f);
    CloseMovie(movie);
    EXPECT_EQ(peak(render(mixRate / 10)), 0.0f);
}

TEST_F(MovieTest, ClosingTheDisplayClosesItsMoviesAndTheirSound) {
    MovieSpec spec;
    spec.soundCodec = "libvorbis";
    spec.container = "webm";
    spec.videoCodec = "libvpx";
    spec.framesPerSecond = 2;
    spec.frames = 4;
    ASSERT_NE(open(make("tone.webm", spec)), 0);
    ASSERT_NE(open(path("tone.webm")), 0);  // a second movie of the same file plays along
    EXPECT_GT(peak(render(mixRate / 10)), 0.6f);
    closeDisplay();
    EXPECT_EQ(peak(render(mixRate / 10)), 0.0f);
}

TEST_F(MovieTest, SoundIsQueuedAtItsTimeWithSilenceBeforeALateStart) {
    // The tone starts 0.2 s into the movie: the mix is silent until then.
    MovieSpec spec;
    spec.soundCodec = "pcm_s16le";
    spec.container = "matroska";
    spec.videoCodec = "mpeg4";
    spec.framesPerSecond = 2;
    spec.frames = 2;
    spec.soundDelay = 0.2;
    int movie = open(make("late.mkv", spec));
    ASSERT_NE(movie, 0);
    std::vector<int> tenths = audibleTenths(render(mixRate / 2), mixRate);
    ASSERT_EQ(tenths.size(), 5u);
    EXPECT_LT(tenths[0], 5);
    EXPECT_LT(tenths[1], 5);
    EXPECT_GT(tenths[2], 80);
    EXPECT_GT(tenths[3], 80);
}

// Sound that could not be queued in time (no draws for a while) is cut when it comes late, so that what
// plays next is the sound of the moment the pictures have reached.
TEST_F(MovieTest, LateSoundIsCutToStayInStepWithThePictures) {
    useClock(std::make_unique<VirtualClock>(false));
    MovieSpec spec;
    spec.soundCodec = "pcm_s16le";
    spec.container = "matroska";
    spec.videoCodec = "mpeg4";
    spec.framesPerSecond = 10;
    spec.frames = 20;
    spec.toneLevel = [](double seconds) { return seconds < 1.0 ? 0.2 : 0.6; };
    int movie = open(make("steps.mkv", spec));
    ASSERT_NE(movie, 0);
    Clock& clock = runClock();
    uint64_t start = clock.now();
    // A second of mix with only the first half second queued: the quiet part, then silence.
    std::vector<float> first = render(mixRate);
    EXPECT_NEAR(peak(std::vector<float>(first.begin(), first.begin() + mixRate / 2)), 0.2f, 0.03f);
    EXPECT_EQ(peak(std::vector<float>(first.begin() + mixRate * 3 / 2, first.end())), 0.0f);
    // The pictures reach one second: the quiet part still unplayed is passed over.
    clock.waitUntil(start + 1000000);
    EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 1);
    std::vector<float> next = render(mixRate / 4);
    size_t tenMilliseconds = mixRate / 100 * 2, readAhead = mixRate / 10 * 2;  // the engine read silence ahead
    for (size_t at = readAhead; at + tenMilliseconds <= next.size(); at += tenMilliseconds)
        EXPECT_NEAR(peak(std::vector<float>(next.begin() + at, next.begin() + at + tenMilliseconds)), 0.6f, 0.05f)
            << "at " << at / 2 * 1000 / mixRate << " ms";
}

TEST_F(MovieTest, MoviesPlayWithoutSoundWhenTheEngineIsNotRunning) {
    sound::shutdown();
    MovieSpec spec;
    spec.soundCodec = "aac";
    spec.framesPerSecond = 1;
    int movie = open(make("tone.mp4", spec));
    ASSERT_NE(movie, 0);
    EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 1);
    EXPECT_TRUE(near(pixel(0, 0), red));
    CloseMovie(movie);
    ASSERT_TRUE(sound::initialise(mixRate, 32, 0));
}

}  // namespace
