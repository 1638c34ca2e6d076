// Test helpers: canvases drawn as rows of text ('#' where a pixel has the given colour, '.' elsewhere),
// so that expected pictures can be written down as they look.
#pragma once
#include <string>
#include <vector>

#include "graphics/canvas.h"

inline std::vector<std::string> picture(Canvas& canvas, uint32_t argb = 0xFFFFFFFF) {
    std::vector<std::string> rows;
    canvas.lock();
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) row += canvas.getPixelFast(x, y) == argb ? '#' : '.';
        rows.push_back(row);
    }
    canvas.unlock();
    return rows;
}

inline Canvas* newCanvas(int width, int height, int depth = 32) {
    return Canvas::create(width, height, PixelFormat::forDepth(depth));
}
