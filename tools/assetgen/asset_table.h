// The game's pictures: file, cell size and the number of cells the game cuts from each.
// A cell size of 0 marks a picture loaded whole as one frame.
#pragma once

namespace assetgen {

struct PictureAsset {
    const char* file;
    int cellWidth, cellHeight;
    int frames;
};

constexpr int tileWidth = 64, tileHeight = 48;
constexpr int tileCount = 440;  // cells in the tile sheet (T)

constexpr PictureAsset pictureAssets[] = {
    {"gfx/orbtiles.bmp", tileWidth, tileHeight, tileCount},
    {"gfx/aliens.bmp", 32, 32, 72},
    {"gfx/aliensdead.bmp", 32, 32, 72},
    {"gfx/blob.bmp", 32, 32, 11},
    {"gfx/blobpad.bmp", 0, 0, 1},
    {"gfx/jumpplat.bmp", 32, 16, 4},
    {"gfx/statuspanel.bmp", 0, 0, 1},
    {"gfx/blobfrags.bmp", 32, 32, 4},
    {"gfx/blobfire1.bmp", 32, 32, 4},
    {"gfx/blobfire2.bmp", 32, 32, 4},
    {"gfx/aliendeath.bmp", 32, 32, 4},
    {"gfx/powerups.bmp", 32, 32, 8},
    {"gfx/tunnelpatch.bmp", 64, 48, 8},
    {"gfx/orbfont.bmp", 16, 16, 42},
    {"gfx/orbfont2.bmp", 16, 16, 42},
    {"gfx/orbfont3.bmp", 16, 16, 42},
    {"gfx/panellights.bmp", 92, 50, 5},
    {"gfx/benergy.bmp", 0, 0, 1},
    {"gfx/bpenergy.bmp", 0, 0, 1},
    {"gfx/bfenergy.bmp", 0, 0, 1},
    {"gfx/electrodeanim.bmp", 64, 48, 4},
    {"gfx/gateanim.bmp", 64, 48, 4},
    {"gfx/coreelements.bmp", 32, 32, 78},
    {"gfx/titleframe.bmp", 0, 0, 1},
    {"gfx/titleframe2.bmp", 0, 0, 1},
    {"gfx/rtag.bmp", 64, 48, 4},
    {"gfx/ltag.bmp", 64, 48, 4},
    {"gfx/secretpassages.bmp", 64, 48, 20},
    {"gfx/cheops.bmp", 0, 0, 1},
    {"gfx/startscreen.bmp", 0, 0, 1},
    {"gfx/obloading.bmp", 0, 0, 1},
    {"gfx/obanykey.bmp", 0, 0, 1},
};

constexpr const char* soundAssets[] = {"sfx/blobfire.wav", "sfx/bomb.wav", "music/music1.xm", "music/reportmusic.mp3"};
constexpr const char* dataAssets[] = {"data/orbdata.dat", "data/tilecoldata.dat"};

}  // namespace assetgen
