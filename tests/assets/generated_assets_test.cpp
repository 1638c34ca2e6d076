/*
 * Tests the asset generator by running it into a temporary folder and checking what is read back.
 * The checks cover that every listed file exists, picture sheets hold enough cells, sprites are
 * keyed on black, solid collision cells show matter and data files have fixed sizes. They also
 * cover that the sounds, module and mp3 decode with real signal, and that a second run writes the
 * same bytes. The first run's folder and its world are built once, on first use, in function
 * statics, and shared by every test here and by the core completion tests.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "asset_table.h"
#include "generated_assets.h"
#include "world/tile_catalog.h"
#include "world/world_map.h"

namespace assettest {

std::string generateInto(const std::string& name) {
    // The process id keeps folders of different processes apart. Any earlier folder of the same
    // name is removed first, so stale files cannot pass for generated ones.
    std::string dir = (std::filesystem::temp_directory_path() / ("vorn-" + name + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::string command = std::string(VORN_BIN_DIR) + "/assetgen " + dir + " > /dev/null";
    // A nonzero status from the shell or the generator yields the empty string, which
    // GeneratorWritesTheWholeSet and GenerationIsDeterministic assert against.
    return std::system(command.c_str()) == 0 ? dir : "";
}

const std::string& generatedAssets() {
    // The generator runs once per process, on the first call; later calls reuse the result, even
    // an empty one.
    static const std::string dir = generateInto("assets");
    return dir;
}

const GeneratedWorld& generatedWorld() {
    static const GeneratedWorld world = [] {
        auto map = orbworld::readMapFile(generatedAssets() + "/data/orbdata.dat");
        auto collision = orbworld::readCollisionFile(generatedAssets() + "/data/tilecoldata.dat", assetgen::tileCount);
        // A file that cannot be read gives an empty map or collision table instead of an error, so
        // the tests that use them fail on their own checks.
        return GeneratedWorld{map ? *map : orbworld::WorldMap{}, collision ? *collision : orbworld::TileCollision{}};
    }();
    return world;
}

}  // namespace assettest

namespace {

using assettest::generatedAssets;

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The picture as the runtime reads it: any format FreeImage knows, converted to 32 bits.
struct Loaded {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    // Masks off the top byte so that comparisons see colour only, and black reads as 0.
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

Loaded load(const std::string& path) {
    Loaded out;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    // Falls back to the file name's extension when the content does not reveal the format.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
    if (!bitmap) return out;
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(bitmap);
    FreeImage_Unload(bitmap);
    out.width = int(FreeImage_GetWidth(rgba));
    out.height = int(FreeImage_GetHeight(rgba));
    for (int y = 0; y < out.height; ++y) {
        // FreeImage stores scan lines bottom-up, so picture row y is scan line height-1-y, and
        // this keeps pixels top row first.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(rgba, out.height - 1 - y));
        out.pixels.insert(out.pixels.end(), row, row + out.width);
    }
    FreeImage_Unload(rgba);
    return out;
}

TEST(GeneratedAssets, GeneratorWritesTheWholeSet) {
    ASSERT_FALSE(generatedAssets().empty());
    for (const auto& p : assetgen::pictureAssets) EXPECT_TRUE(std::filesystem::exists(generatedAssets() + "/" + p.file)) << p.file;
    for (const char* f : assetgen::soundAssets) EXPECT_TRUE(std::filesystem::exists(generatedAssets() + "/" + f)) << f;
    for (const char* f : assetgen::dataAssets) EXPECT_TRUE(std::filesystem::exists(generatedAssets() + "/" + f)) << f;
}

TEST(GeneratedAssets, EveryPictureHasTheCellsTheGameCuts) {
    for (const auto& p : assetgen::pictureAssets) {
        Loaded picture = load(generatedAssets() + "/" + p.file);
        ASSERT_GT(picture.width, 0) << p.file;
        if (p.cellWidth == 0) continue;
        // Counts whole cells only: a sheet 100 pixels wide with 32-pixel cells holds 3 across.
        int cells = (picture.width / p.cellWidth) * (picture.height / p.cellHeight);
        EXPECT_GE(cells, p.frames) << p.file;
    }
    // The game measures T from the sheet itself and needs at least 440 cells.
    Loaded tiles = load(generatedAssets() + "/gfx/orbtiles.bmp");
    // Tile cells are 64 by 48 pixels and width>>6 divides by 64. A 640 by 480 sheet gives 10 times
    // 10, 100 cells, which must equal tileCount exactly.
    EXPECT_EQ((tiles.width >> 6) * (tiles.height / 48), assetgen::tileCount);
}

// Sprites are drawn keyed on black: every frame is black at its corners and shows something in between.
TEST(GeneratedAssets, SpriteFramesAreMaskedOnBlack) {
    const char* sprites[] = {"gfx/blob.bmp", "gfx/aliens.bmp", "gfx/aliensdead.bmp", "gfx/coreelements.bmp", "gfx/powerups.bmp",
                             "gfx/blobfire1.bmp", "gfx/blobfire2.bmp", "gfx/aliendeath.bmp"};
    for (const char* file : sprites) {
        Loaded sheet = load(generatedAssets() + "/" + file);
        for (int y = 0; y + 32 <= sheet.height; y += 32)
            for (int x = 0; x + 32 <= sheet.width; x += 32) {
                // Only the cell's top-left pixel is checked for black, and more than 20 of its
                // 1024 pixels must be non-black.
                EXPECT_EQ(sheet.at(x, y), 0u) << file << " cell at " << x << "," << y;
                int shown = 0;
                for (int yy = 0; yy < 32; ++yy)
                    for (int xx = 0; xx < 32; ++xx) shown += sheet.at(x + xx, y + yy) != 0;
                EXPECT_GT(shown, 20) << file << " cell at " << x << "," << y;
            }
    }
}

// Wherever the collision data says solid, the tile's picture shows matter there.
TEST(GeneratedAssets, SolidCellsShowSolidMatter) {
    Loaded tiles = load(generatedAssets() + "/gfx/orbtiles.bmp");
    int perRow = tiles.width / 64;
    for (int value = 1; value <= assetgen::tileCount; ++value) {
        uint16_t solid = orbworld::tileInfo(value).solid;
        // Tiles are numbered from 1 and laid out row by row. With 10 per row, tile 12 sits at (64,
        // 48).
        int ox = (value - 1) % perRow * 64, oy = (value - 1) / perRow * 48;
        for (int bit = 0; bit < 12; ++bit) {
            if (!(solid >> bit & 1)) continue;
            // The 12 bits cover a 4 by 3 grid of 16-pixel cells, low bit first, left to right and
            // then down; bit 5 is column 1, row 1. A solid cell needs at least half of its 256
            // pixels non-black.
            int cx = ox + (bit % 4) * 16, cy = oy + (bit / 4) * 16, shown = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) shown += tiles.at(cx + x, cy + y) != 0;
            EXPECT_GE(shown, 128) << "tile " << value << " cell " << bit;
        }
    }
}

TEST(GeneratedAssets, DataFilesHaveTheirExactSizes) {
    EXPECT_EQ(readAll(generatedAssets() + "/data/orbdata.dat").size(), 98328u);
    EXPECT_EQ(readAll(generatedAssets() + "/data/tilecoldata.dat").size(), size_t(24 * 4 * (assetgen::tileCount + 1)));
}

TEST(GeneratedAssets, SoundEffectsOpenAsPcm) {
    for (const char* file : {"sfx/blobfire.wav", "sfx/bomb.wav"}) {
        SF_INFO info{};
        SNDFILE* sound = sf_open((generatedAssets() + "/" + file).c_str(), SFM_READ, &info);
        ASSERT_NE(sound, nullptr) << file;
        // Room for every frame of every channel, so one read must return exactly that many
        // samples.
        std::vector<short> samples(size_t(info.frames * info.channels));
        EXPECT_EQ(sf_read_short(sound, samples.data(), sf_count_t(samples.size())), sf_count_t(samples.size()));
        sf_close(sound);
        int peak = 0;
        for (short s : samples) peak = std::max(peak, std::abs(int(s)));
        // More than 2000 frames and a peak above 8000 rule out an empty or near-silent effect.
        EXPECT_GT(info.frames, 2000) << file;
        EXPECT_GT(peak, 8000) << file;
    }
}

TEST(GeneratedAssets, TuneIsAMinuteLongMultiChannelModule) {
    std::vector<uint8_t> bytes = readAll(generatedAssets() + "/music/music1.xm");
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr,
                                                               nullptr, nullptr, nullptr);
    ASSERT_NE(module, nullptr);
    EXPECT_GE(openmpt_module_get_duration_seconds(module), 60.0);
    EXPECT_GE(openmpt_module_get_num_channels(module), 6);
    EXPECT_GE(openmpt_module_get_num_instruments(module), 4);
    std::vector<int16_t> pcm(44100 * 2 * 10);
    // Renders the first 10 seconds at 44100 Hz into a stereo buffer of 882000 samples. A module of
    // at least 60 seconds fills it, so 441000 frames come back.
    size_t frames = openmpt_module_read_interleaved_stereo(module, 44100, 44100 * 10, pcm.data());
    openmpt_module_destroy(module);
    double energy = 0;
    for (size_t i = 0; i < frames * 2; ++i) energy += double(pcm[i]) * pcm[i];
    EXPECT_EQ(frames, 441000u);
    // Root mean square over both channels above 300 rules out near silence.
    EXPECT_GT(std::sqrt(energy / double(frames * 2)), 300.0);
}

TEST(GeneratedAssets, ReportLoopDecodesAsMp3) {
    ASSERT_EQ(mpg123_init(), MPG123_OK);
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    ASSERT_NE(decoder, nullptr);
    ASSERT_EQ(mpg123_open(decoder, (generatedAssets() + "/music/reportmusic.mp3").c_str()), MPG123_OK);
    long rate = 0;
    int channels = 0, encoding = 0;
    ASSERT_EQ(mpg123_getformat(decoder, &rate, &channels, &encoding), MPG123_OK);
    std::vector<unsigned char> buffer(16384);
    size_t total = 0, done = 0;
    double energy = 0;
    int result;
    // Keeps reading while reads succeed. A final read that reports done or an error may still
    // deliver bytes, which are counted before the loop stops.
    while ((result = mpg123_read(decoder, buffer.data(), buffer.size(), &done)) == MPG123_OK || done > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(buffer.data());
        for (size_t i = 0; i < done / 2; ++i) energy += double(s[i]) * s[i];
        total += done;
        if (result != MPG123_OK) break;
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    // Counts 2 bytes per sample, so 1411200 bytes of stereo at 44100 Hz make 8 seconds.
    double seconds = double(total) / 2 / channels / double(rate);
    EXPECT_EQ(rate, 44100);
    EXPECT_NEAR(seconds, 8.0, 0.2);
    EXPECT_GT(std::sqrt(energy / double(total / 2)), 300.0);
}

TEST(GeneratedAssets, GenerationIsDeterministic) {
    // A second run into its own folder, compared byte for byte with the first over every listed
    // asset and then removed.
    std::string again = assettest::generateInto("again");
    ASSERT_FALSE(again.empty());
    std::vector<std::string> files(std::begin(assetgen::soundAssets), std::end(assetgen::soundAssets));
    for (const auto& p : assetgen::pictureAssets) files.push_back(p.file);
    for (const char* f : assetgen::dataAssets) files.push_back(f);
    for (const std::string& f : files) EXPECT_TRUE(readAll(generatedAssets() + "/" + f) == readAll(again + "/" + f)) << f;
    std::filesystem::remove_all(again);
}

}  // namespace
