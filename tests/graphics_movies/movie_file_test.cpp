// Files that are no playable movie: damaged, cut short, hostile or without video open as 0 or end their
// playing; none crashes, hangs or holds the program up.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "movie_test_support.h"

using namespace movie_test;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, since the
// stream iterators then meet the end at once.
std::vector<unsigned char> bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Draws until the movie stops playing; false when it still plays after far more than its length.
bool playsToItsEnd(int movie) {
    // 2000 draws with a 2 ms pause each take at least 4 seconds, while these movies last 10 frames
    // at 25 per second, 0.4 s; a damaged file must still end within that bound.
    for (int call = 0; call < 2000; ++call) {
        // A draw returning 0 counts as the end only if MoviePlaying agrees, so a draw that fails
        // while the movie still reports playing fails the check.
        if (!DrawMovie(movie, 0, 0, -1, -1)) return MoviePlaying(movie) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST_F(MovieTest, DamagedFilesOpenAsNothingOrEndTheirPlaying) {
    MovieSpec spec;
    spec.frames = 10;
    spec.framesPerSecond = 25;
    // The low byte of the pattern is multiplied by 0x010101 to copy it into all three channels,
    // giving a grey that changes per pixel and frame; for x 1, y 0, frame 0 the colour is
    // 0xFF070707.
    spec.paint = [](int frame, int x, int y) { return 0xFF000000 | ((x * 7 + y * 13 + frame * 29) & 255) * 0x010101u; };
    spec.soundCodec = "libvorbis";
    spec.container = "webm";
    spec.videoCodec = "libvpx";
    std::vector<unsigned char> webm = bytesOf(make("whole.webm", spec));
    spec.container = "mpeg";
    spec.videoCodec = "mpeg1video";
    spec.soundCodec = "mp2";
    std::vector<unsigned char> mpeg = bytesOf(make("whole.mpg", spec));
    spec.container = "mp4";
    spec.videoCodec = "libx264";
    spec.soundCodec = "aac";
    std::vector<unsigned char> mp4 = bytesOf(make("whole.mp4", spec));
    // A whole movie over 1000 bytes makes the 200-byte cut a real truncation rather than the full
    // file.
    ASSERT_GT(webm.size(), 1000u);

    // A fixed seed makes every run damage the same bytes, so a failure repeats.
    std::mt19937 random(3);
    // The vector is taken by value and returned, so each call damages a copy and webm, mpeg and
    // mp4 stay whole for the later entries; the range is clamped to the vector's size.
    auto noise = [&random](std::vector<unsigned char> bytes, size_t from, size_t to) {
        for (size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(random());
        return bytes;
    };
    auto cut = [](const std::vector<unsigned char>& bytes, size_t size) {
        return std::vector<unsigned char>(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
    };
    const std::pair<const char*, std::vector<unsigned char>> files[] = {
        {"empty.webm", {}},
        {"noise.webm", noise(std::vector<unsigned char>(20000), 0, 20000)},
        {"header-only.webm", cut(webm, 200)},
        {"half.webm", cut(webm, webm.size() / 2)},
        {"three-quarters.webm", cut(webm, webm.size() * 3 / 4)},
        {"half.mpg", cut(mpeg, mpeg.size() / 2)},
        {"half.mp4", cut(mp4, mp4.size() / 2)},
        {"scrambled-middle.webm", noise(webm, webm.size() / 3, webm.size() * 2 / 3)},
        {"scrambled-late.webm", noise(webm, webm.size() * 2 / 3, webm.size() * 3 / 4)},
        {"scrambled-middle.mpg", noise(mpeg, mpeg.size() / 3, mpeg.size() * 2 / 3)},
        {"scrambled-end.mp4", noise(mp4, mp4.size() / 2, mp4.size())},
        {"scrambled-start.mpg", noise(mpeg, 0, 64)},
    };
    int opened = 0;
    // Each damaged file is written under its own name and opened; those that open must end within
    // the bound of playsToItsEnd.
    for (const auto& [name, bytes] : files) {
        writeFile(path(name), bytes);
        int movie = open(path(name));
        opened += movie != 0;
        if (movie) {
            EXPECT_TRUE(playsToItsEnd(movie)) << name;
        }
        CloseMovie(movie);
    }
    // At least one damaged file must open, so the playing check above is exercised rather than
    // every file being refused.
    EXPECT_GT(opened, 0) << "some damaged files still play for a while";
}

// Bytes changed at random all through files of each container: opening, drawing and closing stay safe.
TEST_F(MovieTest, RandomDamageIsHarmless) {
    std::mt19937 random(7);
    const char* formats[][4] = {{"webm", "libvpx", "libvorbis", "x.webm"}, {"mp4", "libx264", "aac", "x.mp4"},
                                {"ogg", "libtheora", "libvorbis", "x.ogv"}, {"avi", "mpeg4", "mp2", "x.avi"}};
    for (const auto& format : formats) {
        MovieSpec spec;
        spec.container = format[0];
        spec.videoCodec = format[1];
        spec.soundCodec = format[2];
        spec.frames = 6;
        spec.framesPerSecond = 25;
        spec.paint = [](int frame, int x, int y) { return 0xFF000000 | ((x * 5 + y * 3 + frame * 40) & 255) * 0x010203u; };
        std::vector<unsigned char> whole = bytesOf(make(format[3], spec));
        for (int trial = 0; trial < 24; ++trial) {
            std::vector<unsigned char> bytes = whole;
            // Trial n changes 1 + n % 8 bytes at random places, so trials cycle from one to eight
            // changed bytes; the same file name is rewritten each trial.
            for (int change = 0; change < 1 + trial % 8; ++change) bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
            writeFile(path(format[3]), bytes);
            int movie = open(path(format[3]));
            // Three draws at slightly different sizes run the scaler too; the test expects nothing
            // beyond returning from every call.
            for (int draw = 0; draw < 3 && movie; ++draw) DrawMovie(movie, 0, 0, 100 + draw, 50);
            CloseMovie(movie);
        }
    }
}

TEST_F(MovieTest, WhatIsNoMovieFileOpensAsNothing) {
    std::filesystem::create_directory(path("folder.mp4"));
    ASSERT_EQ(mkfifo(path("pipe.mp4").c_str(), 0600), 0);  // reading it would wait for a writer forever
    MovieSpec sound;
    // Clearing the video codec makes a file with sound only, which must be refused like the
    // missing file, the folder and the pipe.
    sound.videoCodec.clear();
    sound.soundCodec = "libvorbis";
    sound.container = "ogg";
    sound.soundSeconds = 0.5;
    make("sound-only.ogg", sound);
    sound.container = "mp3";
    sound.soundCodec = "libmp3lame";
    make("sound-only.mp3", sound);
    for (const char* name : {"missing.mp4", "folder.mp4", "pipe.mp4", "sound-only.ogg", "sound-only.mp3"})
        EXPECT_EQ(open(path(name)), 0) << name;
    EXPECT_EQ(open(""), 0);
}

TEST_F(MovieTest, FramesBeyondTheSizeBoundsAreRefused) {
    MovieSpec spec;
    spec.container = "avi";
    spec.videoCodec = "mpeg4";
    spec.frames = 1;
    spec.height = 16;
    spec.width = 4112;  // wider than 4096
    EXPECT_EQ(open(make("wide.avi", spec)), 0);
    // 4096 itself is accepted, so the bound is inclusive.
    spec.width = 4096;
    int movie = open(make("widest.avi", spec));
    EXPECT_NE(movie, 0);
    EXPECT_EQ(MovieWidth(movie), 4096);
}

TEST_F(MovieTest, NamesAreResolvedAsProgramPathsAre) {
    std::filesystem::create_directory(path("Movies"));
    make("Movies/Intro.MP4", MovieSpec{});
    // The file was made as Movies/Intro.MP4; the name asked for differs in case and uses a
    // backslash, and must still resolve.
    std::string name = path("movies\\intro.mp4");
    EXPECT_NE(open(name), 0);
}

}  // namespace
