// assetgen GAME_DIR [--sheet FILE.png] [--view FILE.png FIRST ACROSS DOWN] [--games COUNT [SAMPLE]]
// Writes every picture, sound, tune and data file of the game into GAME_DIR (gfx/, sfx/, music/, data/)
// from a fixed seed. --sheet adds a contact sheet of the pictures, --view a block of the world's screens,
// --games a check of that many more games (generator states picked by SAMPLE) for a winnable core.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "art/picture.h"
#include "asset_table.h"
#include "contact_sheet.h"
#include "raster/image_file.h"
#include "sound/synth.h"
#include "world/core_completion.h"
#include "world/reach_checker.h"
#include "world/world_builder.h"

namespace {

// A fixed seed for buildWorld, so each run builds the same world.
constexpr uint64_t worldSeed = 0x0B1F2066ull;
// Every build checks this many games for a winnable core; the tests check more.
constexpr int buildGames = 1000;
// The build check uses this sample; a --games check without SAMPLE uses 2.
constexpr uint64_t buildSample = 1;

struct Options {
    std::string dir, sheet, view;
    int viewFirst = 1, viewAcross = 4, viewDown = 3;
    int games = 0;
    uint64_t sample = 2;
};

bool parse(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        // True when at least n more arguments follow argv[i]; an option short of its values falls
        // through to the usage error.
        auto has = [&](int n) { return i + n < argc; };
        if (std::strcmp(argv[i], "--sheet") == 0 && has(1)) {
            o.sheet = argv[++i];
        } else if (std::strcmp(argv[i], "--view") == 0 && has(4)) {
            o.view = argv[++i];
            o.viewFirst = std::atoi(argv[++i]);
            o.viewAcross = std::atoi(argv[++i]);
            o.viewDown = std::atoi(argv[++i]);
            // The block may be at most 16 screens across and 32 down; anything outside that makes
            // parse fail.
            if (o.viewAcross < 1 || o.viewDown < 1 || o.viewAcross > 16 || o.viewDown > 32) return false;
        } else if (std::strcmp(argv[i], "--games") == 0 && has(1)) {
            o.games = std::atoi(argv[++i]);
            // SAMPLE is optional: the next argument is read as it only when it does not start with
            // '-', and it is parsed in base 10.
            if (has(1) && argv[i + 1][0] != '-') o.sample = std::strtoull(argv[++i], nullptr, 10);
            // A count below 1, including a non-number that atoi reads as 0, is a usage error.
            if (o.games < 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool reportCompletion(const orbworld::WorldMap& map, const orbworld::TileCollision& collision, int games, uint64_t sample) {
    orbworld::CompletionReport r = orbworld::checkCompletion(map, collision, games, sample);
    std::printf("assetgen: %d games checked (sample %llu): %d cannot be won; at most %d pyramids needed, at least %d "
                "in reach, at least %d to spare\n",
                r.checked, static_cast<unsigned long long>(sample), r.failed, r.mostPyramidsNeeded, r.fewestPyramids,
                r.fewestSparePyramids);
    for (const std::string& f : r.failures) std::fprintf(stderr, "assetgen: core: %s\n", f.c_str());
    // Success depends only on no checked game failing; the pyramid figures are printed but do not
    // change the result.
    return r.failed == 0;
}

bool writeWorld(const std::string& dir, const orbworld::BuiltWorld& world, const orbworld::TileCollision& collision) {
    orbworld::WorldReport report = orbworld::checkWorld(world.map, collision);
    std::printf("assetgen: world: %d screens reached, %d/%d spots, %d screens with spots, core after %d platforms, "
                "hardest %d; %d plain screens; lifts %d docks %d passages %d doors %d keycard %d spikes %d bridges %d nodes %d\n",
                report.reachedScreens, report.reachedSpots, report.spots, report.screensWithSpots, report.coreClimb,
                report.hardestClimb, world.plainScreens, report.lifts, report.docks, report.passages, report.doors,
                report.keycardDoors, report.spikes, report.bridges, report.nodes);
    const orbworld::BackdropReport& b = world.backdrop;
    std::printf("assetgen: back wall in %d of %d open cells; alien placement chance at least %.2f (%.2f without the wall)\n",
                b.cells, b.emptyBefore, double(b.leastChanceAfter), double(b.leastChanceBefore));
    // Only the first 20 failures are printed.
    for (size_t i = 0; i < report.failures.size() && i < 20; ++i) std::fprintf(stderr, "assetgen: world: %s\n", report.failures[i].c_str());
    // The build check always runs with the fixed count and sample, whatever --games asks for.
    bool winnable = reportCompletion(world.map, collision, buildGames, buildSample);
    bool written = orbworld::writeMapFile(world.map, dir + "/data/orbdata.dat") &&
                   orbworld::writeCollisionFile(collision, dir + "/data/tilecoldata.dat");
    // Both data files are written even when the checks fail; the result is false if any write or
    // check failed.
    return written && report.passed() && winnable;
}

bool writeBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An empty buffer counts as a failure, even though the file has already been opened and is
    // left empty.
    bool ok = f && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

bool writeSounds(const std::string& dir) {
    const int rate = 22050;
    bool ok = assetgen::writeWav(assetgen::laserShot(rate), rate, dir + "/sfx/blobfire.wav");
    // Each write comes before `&& ok`, so one failed file does not stop the later ones from being
    // tried.
    ok = assetgen::writeWav(assetgen::explosion(rate), rate, dir + "/sfx/bomb.wav") && ok;
    ok = writeBytes(assetgen::composeModule(), dir + "/music/music1.xm") && ok;
    return writeBytes(assetgen::reportLoopMp3(), dir + "/music/reportmusic.mp3") && ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: assetgen GAME_DIR [--sheet FILE.png] [--view FILE.png FIRST ACROSS DOWN] [--games COUNT [SAMPLE]]\n");
        return 2;
    }
    // Creates the four output folders before anything is written; folders that already exist are
    // left as they are.
    for (const char* sub : {"gfx", "sfx", "music", "data"}) std::filesystem::create_directories(o.dir + "/" + sub);

    // One collision table covering tileCount tile values is shared by the world build, its checks
    // and the collision data file.
    orbworld::TileCollision collision = orbworld::catalogCollision(assetgen::tileCount);
    orbworld::BuiltWorld world = orbworld::buildWorld(worldSeed, collision);
    bool ok = writeWorld(o.dir, world, collision);
    // This extra check is added to the build check and does not replace it.
    if (o.games > 0) ok = reportCompletion(world.map, collision, o.games, o.sample) && ok;
    ok = writeSounds(o.dir) && ok;

    assetgen::PictureSet pictures;
    // The contact sheet and world view later look up the font and tile sheet in this set by file
    // name.
    assetgen::addFontPictures(pictures);
    assetgen::addTilePictures(pictures);
    assetgen::addSpritePictures(pictures);
    assetgen::addItemPictures(pictures);
    assetgen::addScreenPictures(pictures);
    for (const assetgen::Picture& p : pictures) ok = assetgen::writeBmp(p.canvas, o.dir + "/" + p.file) && ok;
    // The sheet shows six fixed screens, in the order given.
    if (!o.sheet.empty()) ok = assetgen::writePng(assetgen::contactSheet(pictures, world.map, {9, 10, 25, 200, 199, 41}), o.sheet) && ok;
    if (!o.view.empty())
        ok = assetgen::writePng(assetgen::worldView(pictures, world.map, o.viewFirst, o.viewAcross, o.viewDown), o.view) && ok;
    // Exits with 0 only when every step succeeded, 1 when any step failed and 2 for a usage error.
    return ok ? 0 : 1;
}
