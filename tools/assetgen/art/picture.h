// A finished picture and where it goes, and the sheet layout shared by every animation strip.
#pragma once
#include <string>
#include <vector>

#include "raster/canvas.h"

namespace assetgen {

struct Picture {
    std::string file;  // relative to the game's folder
    Canvas canvas;
};
using PictureSet = std::vector<Picture>;

// A sheet of frames, perRow cells to a row, cells counted left to right then top to bottom.
class FrameSheet {
public:
    FrameSheet(int cellWidth, int cellHeight, int frames, int perRow)
        : w_(cellWidth), h_(cellHeight), perRow_(perRow),
          canvas_(cellWidth * perRow, cellHeight * ((frames + perRow - 1) / perRow)) {}
    int x(int frame) const { return frame % perRow_ * w_; }
    int y(int frame) const { return frame / perRow_ * h_; }
    void put(int frame, const Canvas& cell) { canvas_.paste(cell, x(frame), y(frame)); }
    Canvas& canvas() { return canvas_; }

private:
    int w_, h_, perRow_;
    Canvas canvas_;
};

// The generators of each family of pictures.
void addTilePictures(PictureSet& out);
void addSpritePictures(PictureSet& out);
void addItemPictures(PictureSet& out);
void addFontPictures(PictureSet& out);
void addScreenPictures(PictureSet& out);

}  // namespace assetgen
