// Bundles made by `vorn build --bundle`: they run where nothing but the bundle exists (a chroot without any
// system library), also after strip, and find their files from any current folder. The runtime opens its
// libraries for pictures, sounds and movies only when a command first needs them, so the program uses all
// three: the bundle must carry those libraries although the executable does not list them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/movie_writer.h"
#include "support/run_process.h"
#include "support/sanitizer_build.h"

namespace fs = std::filesystem;

namespace {

const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";

// A 2 x 3 picture in 24-bit BMP form.
std::vector<unsigned char> smallBitmap() {
    const int width = 2, height = 3, row = 8;  // 6 bytes of pixels, padded to 4
    std::vector<unsigned char> bytes(54 + row * height, 0x80);
    auto put = [&](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4), put(6, 0, 4), put(10, 54, 4);
    put(14, 40, 4), put(18, width, 4), put(22, height, 4), put(26, 1, 2), put(28, 24, 2);
    put(30, 0, 4), put(34, row * height, 4), put(38, 2835, 4), put(42, 2835, 4), put(46, 0, 4), put(50, 0, 4);
    return bytes;
}

std::string readText(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The program reads a text, a picture, a sound and a movie from its assets, plays the sound, loads a font
// by name, and writes what it found to report.txt in the current folder.
const char* const program =
    "f = ReadFile(\"data\\\\words.txt\")\n"
    "picture = LoadImage(\"data\\\\picture.bmp\")\n"
    "channel = PlaySound(LoadSound(\"data\\\\tone.wav\"))\n"
    "movie = OpenMovie(\"data\\\\intro.mp4\")\n"
    "font = LoadFont(\"arial\", 20)\n"
    "SetFont font\n"
    "out = WriteFile(\"report.txt\")\n"
    "WriteLine out, ReadLine(f) + \" \" + ImageWidth(picture) + \"x\" + ImageHeight(picture) + \" \" + (FontHeight() > 0)\n"
    "WriteLine out, \"sound \" + (channel <> 0) + \" movie \" + MovieWidth(movie) + \"x\" + MovieHeight(movie)\n"
    "CloseFile out\n";

// WriteLine ends lines as the language does.
const std::string expectedReport = "shipped words 2x3 1\r\nsound 1 movie 64x48\r\n";

class Bundle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = makeTempDir();
        std::string source = makeTempDir() + "/explorer.vb";
        writeFile(source, std::vector<unsigned char>(program, program + std::strlen(program)));
        std::string assets = makeTempDir();
        fs::create_directories(assets + "/data");
        std::string words = "shipped words\n";
        writeFile(assets + "/data/words.txt", std::vector<unsigned char>(words.begin(), words.end()));
        writeFile(assets + "/data/picture.bmp", smallBitmap());
        MovieSpec movie;  // 64 x 48 pictures with an AAC sound track
        movie.soundCodec = "aac";
        MovieSpec tone;  // a WAV file: sound alone, 16-bit PCM
        tone.container = "wav", tone.videoCodec = "", tone.soundCodec = "pcm_s16le", tone.soundSeconds = 1;
        std::string why;
        ASSERT_TRUE(writeMovie(assets + "/data/intro.mp4", movie, &why)) << why;
        ASSERT_TRUE(writeMovie(assets + "/data/tone.wav", tone, &why)) << why;
        built_ = runProcess({vorn, "build", source, "--bundle", root_ + "/game", "--assets", assets});
    }

    // Runs the bundle's launcher inside a chroot of root_, which holds nothing but the bundle.
    static ProcessResult runInChroot() {
        fs::remove(root_ + "/report.txt");
        return runProcess({"/usr/sbin/chroot", root_, "/game/explorer"});
    }

    static std::string root_;
    static ProcessResult built_;
};

std::string Bundle::root_;
ProcessResult Bundle::built_;

TEST_F(Bundle, HoldsTheLauncherTheAssetsAndTheRuntime) {
    ASSERT_EQ(built_.status, 0) << built_.err;
    for (const char* file : {"explorer", "data/words.txt", "runtime/program", "runtime/ld-linux.so.2", "runtime/libc.so.6",
                             "runtime/libSDL2-2.0.so.0", "runtime/fonts.conf"})
        EXPECT_TRUE(fs::exists(root_ + "/game/" + file)) << file;
}

TEST_F(Bundle, RunsWhereThereIsNothingElseAlsoAfterStrip) {
    ASSERT_EQ(built_.status, 0) << built_.err;
    if (geteuid() != 0) GTEST_SKIP() << "chroot needs root";
    if (underAddressSanitizer()) GTEST_SKIP() << noProcSkip;
    ASSERT_EQ(fs::directory_iterator(root_)->path().filename(), "game");  // the bundle alone
    ProcessResult run = runInChroot();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readText(root_ + "/report.txt"), expectedReport);

    std::string stripped = root_ + "/game/runtime/program";
    uintmax_t before = fs::file_size(stripped);
    ASSERT_EQ(runProcess({"/usr/bin/strip", stripped}).status, 0);
    ASSERT_LT(fs::file_size(stripped), before);
    run = runInChroot();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(root_ + "/report.txt"), expectedReport);
}

TEST_F(Bundle, FindsItsFilesFromAnotherFolder) {
    ASSERT_EQ(built_.status, 0) << built_.err;
    std::string elsewhere = makeTempDir();
    ProcessResult run = runProcess({"/bin/sh", "-c", "cd \"$1\" && exec \"$0\"", root_ + "/game/explorer", elsewhere});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(elsewhere + "/report.txt"), expectedReport);
}

// The assets folder must exist, and copying it must not copy the bundle into itself.
TEST(BundleArguments, AssetsMissingOrAroundTheBundleAreRefused) {
    std::string dir = makeTempDir();
    std::string source = dir + "/tiny.vb";
    writeFile(source, {'x', '=', '1', '\n'});
    fs::create_directories(dir + "/assets");
    struct Case {
        std::string bundle, assets, error;
    } cases[] = {
        {dir + "/out", dir + "/nowhere", "vorn: the assets folder " + dir + "/nowhere does not exist\n"},
        {dir + "/assets/out", dir + "/assets", "must not lie inside one another"},
        {dir, dir + "/assets", "must not lie inside one another"},
    };
    for (const Case& c : cases) {
        ProcessResult result = runProcess({vorn, "build", source, "--bundle", c.bundle, "--assets", c.assets});
        EXPECT_EQ(result.status, 1) << c.bundle;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
    EXPECT_EQ(runProcess({vorn, "build", source, "--assets", dir + "/assets"}).status, 2);  // assets need a bundle
}

}  // namespace
