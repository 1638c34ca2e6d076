// assetgen GAME_DIR [--sheet FILE.png]: writes every picture, sound, tune and data file of the game into
// GAME_DIR (gfx/, sfx/, music/, data/) from a fixed seed, and optionally a contact sheet of the pictures.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "art/picture.h"
#include "asset_table.h"
#include "contact_sheet.h"
#include "raster/image_file.h"
#include "sound/synth.h"
#include "world/reach_checker.h"
#include "world/world_builder.h"

namespace {

constexpr uint64_t worldSeed = 0x0B1F2066ull;

bool writeWorld(const std::string& dir, const orbworld::BuiltWorld& world) {
    orbworld::TileCollision collision = orbworld::catalogCollision(assetgen::tileCount);
    orbworld::WorldReport report = orbworld::checkWorld(world.map, collision);
    std::printf("assetgen: world: %d screens reached, %d/%d spots, %d screens with spots, core after %d platforms, "
                "hardest %d; %d plain screens; lifts %d docks %d passages %d doors %d keycard %d spikes %d bridges %d nodes %d\n",
                report.reachedScreens, report.reachedSpots, report.spots, report.screensWithSpots, report.coreClimb,
                report.hardestClimb, world.plainScreens, report.lifts, report.docks, report.passages, report.doors,
                report.keycardDoors, report.spikes, report.bridges, report.nodes);
    for (size_t i = 0; i < report.failures.size() && i < 20; ++i) std::fprintf(stderr, "assetgen: world: %s\n", report.failures[i].c_str());
    bool written = orbworld::writeMapFile(world.map, dir + "/data/orbdata.dat") &&
                   orbworld::writeCollisionFile(collision, dir + "/data/tilecoldata.dat");
    return written && report.passed();
}

bool writeBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

bool writeSounds(const std::string& dir) {
    const int rate = 22050;
    bool ok = assetgen::writeWav(assetgen::laserShot(rate), rate, dir + "/sfx/blobfire.wav");
    ok = assetgen::writeWav(assetgen::explosion(rate), rate, dir + "/sfx/bomb.wav") && ok;
    ok = writeBytes(assetgen::composeModule(), dir + "/music/music1.xm") && ok;
    return writeBytes(assetgen::reportLoopMp3(), dir + "/music/reportmusic.mp3") && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen GAME_DIR [--sheet FILE.png]\n");
        return 2;
    }
    std::string dir = argv[1];
    std::string sheet = argc >= 4 && std::strcmp(argv[2], "--sheet") == 0 ? argv[3] : "";
    for (const char* sub : {"gfx", "sfx", "music", "data"}) std::filesystem::create_directories(dir + "/" + sub);

    orbworld::BuiltWorld world = orbworld::buildWorld(worldSeed, orbworld::catalogCollision(assetgen::tileCount));
    bool ok = writeWorld(dir, world);
    ok = writeSounds(dir) && ok;

    assetgen::PictureSet pictures;
    assetgen::addFontPictures(pictures);
    assetgen::addTilePictures(pictures);
    assetgen::addSpritePictures(pictures);
    assetgen::addItemPictures(pictures);
    assetgen::addScreenPictures(pictures);
    for (const assetgen::Picture& p : pictures) ok = assetgen::writeBmp(p.canvas, dir + "/" + p.file) && ok;
    if (!sheet.empty()) ok = assetgen::writePng(assetgen::contactSheet(pictures, world.map, {9, 10, 25, 200, 199, 41}), sheet) && ok;
    return ok ? 0 : 1;
}
