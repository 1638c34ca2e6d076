// The tile sheet and the device pictures cut to tile size.
#include "art/backdrop_painter.h"
#include "art/device_painter.h"
#include "art/picture.h"
#include "art/rock_painter.h"
#include "asset_table.h"
#include "world/tile_catalog.h"

namespace assetgen {
namespace {

// Looks the value up in the tile catalog and passes the group, exposure and variant that the
// painter for its kind needs; a kind not listed here, such as a device, is painted by
// paintDeviceTile from the raw value.
void paintTile(Canvas& c, int ox, int oy, int value) {
    const orbworld::TileInfo& info = orbworld::tileInfo(value);
    switch (info.kind) {
        case orbworld::TileKind::rock: paintRock(c, ox, oy, info.group, info.exposure, info.variant); break;
        case orbworld::TileKind::ledge: paintLedge(c, ox, oy, info.group, info.variant, info.onBackdrop); break;
        case orbworld::TileKind::hanging: paintHanging(c, ox, oy, info.group, info.variant); break;
        case orbworld::TileKind::backdrop: paintBackdrop(c, ox, oy, info.group, info.exposure, info.variant); break;
        default: paintDeviceTile(c, ox, oy, value); break;
    }
}

}  // namespace

void addTilePictures(PictureSet& out) {
    FrameSheet tiles(tileWidth, tileHeight, tileCount, 20);
    // Tile values run from 1 to tileCount and cell value − 1 holds each one, so value 0 gets no
    // cell; each cell is painted alone at (0, 0) and then put in place.
    for (int value = 1; value <= tileCount; ++value) {
        Canvas cell(tileWidth, tileHeight);
        paintTile(cell, 0, 0, value);
        tiles.put(value - 1, cell);
    }
    out.push_back({"gfx/orbtiles.bmp", tiles.canvas()});

    // Passage frames: 2g − 2 leads left, 2g − 1 leads right, in the wall of group g.
    FrameSheet passages(tileWidth, tileHeight, 20, 10);
    for (int g = 1; g <= orbworld::groupCount; ++g)
        for (int right = 0; right < 2; ++right) {
            Canvas cell(tileWidth, tileHeight);
            paintPassage(cell, 0, 0, g, right == 1);
            // For g = 3 the left frame lands in cell 4 and the right one in cell 5.
            passages.put(2 * g - 2 + right, cell);
        }
    out.push_back({"gfx/secretpassages.bmp", passages.canvas()});

    FrameSheet fronts(tileWidth, tileHeight, 8, 8);
    for (int f = 0; f < 8; ++f) {
        Canvas cell(tileWidth, tileHeight);
        // The painter numbers fronts from 1, but the sheet stores them from cell 0.
        paintTunnelFront(cell, 0, 0, f + 1);
        fronts.put(f, cell);
    }
    out.push_back({"gfx/tunnelpatch.bmp", fronts.canvas()});

    struct Anim {
        const char* file;
        void (*paint)(Canvas&, int, int, int);
    };
    // The tag entries wrap paintTagFrame in captureless lambdas, which convert to the plain
    // function pointer, and fix its direction flag: true for rtag, false for ltag.
    const Anim anims[] = {
        {"gfx/electrodeanim.bmp", paintElectrodeFrame},
        {"gfx/gateanim.bmp", paintGateFrame},
        {"gfx/rtag.bmp", [](Canvas& c, int x, int y, int f) { paintTagFrame(c, x, y, true, f); }},
        {"gfx/ltag.bmp", [](Canvas& c, int x, int y, int f) { paintTagFrame(c, x, y, false, f); }},
    };
    for (const Anim& a : anims) {
        FrameSheet sheet(tileWidth, tileHeight, 4, 4);
        for (int f = 0; f < 4; ++f) {
            Canvas cell(tileWidth, tileHeight);
            a.paint(cell, 0, 0, f);
            sheet.put(f, cell);
        }
        out.push_back({a.file, sheet.canvas()});
    }
}

}  // namespace assetgen
