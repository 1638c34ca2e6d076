/*
 * Draws the world's screens from the generated tile sheet and lays pictures out on review pages.
 * drawScreen pastes an 8 × 6 grid of tile cells for one screen; worldView tiles a block of such
 * screens, and contactSheet places every picture in wrapped rows with a name label above it, then
 * puts a grid of chosen screens beneath. When the font or the tile sheet is missing from the set,
 * the labels or screens are left blank.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "asset_table.h"

namespace assetgen {
namespace {

// Needs an exact match on the stored file name; the first match wins, and the result is null when
// there is none.
const Picture* find(const PictureSet& pictures, const char* file) {
    for (const Picture& p : pictures)
        if (p.file == file) return &p;
    return nullptr;
}

// Writes a label with the first font's glyphs (A–Z, 0–9, . / _ :), 16 px a character.
void label(Canvas& page, const PictureSet& pictures, int x, int y, const std::string& text) {
    const Picture* font = find(pictures, "gfx/orbfont.bmp");
    if (!font) return;
    int perRow = font->canvas.width() / 16;
    for (char ch : text) {
        int glyph = -1;
        if (ch >= 'a' && ch <= 'z') glyph = ch - 'a';
        else if (ch >= 'A' && ch <= 'Z') glyph = ch - 'A';
        else if (ch >= '0' && ch <= '9') glyph = 26 + (ch - '0');
        else if (ch == '.') glyph = 36;
        else if (ch == '/') glyph = 37;
        else if (ch == '_') glyph = 39;
        // Glyphs are cut from a sheet of 16-pixel cells read row by row; the pen moves only 12
        // pixels, so neighbouring glyphs overlap by 4, and a character with no glyph still leaves
        // a gap.
        if (glyph >= 0) page.paste(font->canvas.crop(glyph % perRow * 16, glyph / perRow * 16, 16, 16), x, y);
        x += 12;
    }
}

Canvas drawScreen(const PictureSet& pictures, const orbworld::WorldMap& map, int screen) {
    Canvas view(512, 288);
    const Picture* tiles = find(pictures, "gfx/orbtiles.bmp");
    if (!tiles) return view;
    int perRow = tiles->canvas.width() / tileWidth;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            int v = map.cell(screen, x, y);
            // Values outside 1–tileCount, 0 included, leave their 64 × 48 cell empty.
            if (v <= 0 || v > tileCount) continue;
            view.paste(tiles->canvas.crop((v - 1) % perRow * tileWidth, (v - 1) / perRow * tileHeight, tileWidth, tileHeight),
                       x * tileWidth, y * tileHeight);
        }
    return view;
}

}  // namespace

Canvas worldView(const PictureSet& pictures, const orbworld::WorldMap& map, int first, int across, int down) {
    const int gap = 4;
    // For 4 × 3 screens this is 2060 × 872: each screen is 512 × 288, with 4 pixels between
    // screens and none at the outer edge.
    Canvas page(across * (512 + gap) - gap, down * (288 + gap) - gap);
    page.fillRect(0, 0, page.width(), page.height(), rgb(60, 56, 72));
    for (int r = 0; r < down; ++r)
        for (int c = 0; c < across; ++c) {
            // Screen numbers step by screensAcross from one row to the next; a number outside
            // 1–screenCount keeps the background colour.
            int screen = first + r * orbworld::screensAcross + c;
            if (screen < 1 || screen > orbworld::screenCount) continue;
            page.fillRect(c * (512 + gap), r * (288 + gap), 512, 288, rgb(0, 0, 0));
            page.paste(drawScreen(pictures, map, screen), c * (512 + gap), r * (288 + gap));
        }
    return page;
}

Canvas contactSheet(const PictureSet& pictures, const orbworld::WorldMap& map, const std::vector<int>& screens) {
    const int width = 1720, margin = 12;
    // Lay the pictures out in rows, the widest first.
    std::vector<const Picture*> order;
    for (const Picture& p : pictures) order.push_back(&p);
    // A stable sort by descending height, so pictures of equal height keep their order in the set.
    std::stable_sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) { return a->canvas.height() > b->canvas.height(); });
    struct Placed {
        const Picture* p;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = margin, y = margin, rowHeight = 0;
    for (const Picture* p : order) {
        int w = p->canvas.width(), h = p->canvas.height() + 20;
        // A picture that would cross the right margin starts a new row below the tallest entry of
        // the current row, label band included.
        if (x + w + margin > width) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        placed.push_back({p, x, y});
        x += w + margin;
        rowHeight = std::max(rowHeight, h);
    }
    y += rowHeight + margin;
    int screensTop = y;
    // (1720 − 12) / 524 gives 3 screens a row, so six screens take 2 rows.
    int perRow = (width - margin) / (512 + margin);
    int screenRows = (int(screens.size()) + perRow - 1) / perRow;
    Canvas page(width, screensTop + screenRows * (288 + 20 + margin) + margin);
    page.fillRect(0, 0, page.width(), page.height(), rgb(34, 30, 46));
    for (const Placed& pl : placed) {
        page.fillRect(pl.x, pl.y + 20, pl.p->canvas.width(), pl.p->canvas.height(), rgb(4, 4, 8));
        page.paste(pl.p->canvas, pl.x, pl.y + 20);
        // Drops the four-character folder and the extension: "gfx/blob.bmp" becomes "blob".
        std::string name = pl.p->file.substr(4, pl.p->file.size() - 8);
        label(page, pictures, pl.x, pl.y, name);
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        int sx = margin + int(i) % perRow * (512 + margin), sy = screensTop + int(i) / perRow * (288 + 20 + margin);
        page.fillRect(sx, sy + 20, 512, 288, rgb(0, 0, 0));
        page.paste(drawScreen(pictures, map, screens[i]), sx, sy + 20);
        label(page, pictures, sx, sy, "SCREEN " + std::to_string(screens[i]));
    }
    return page;
}

}  // namespace assetgen
