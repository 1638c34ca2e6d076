// Commands that make, copy, free and save images, and those of their handles, mask colours and sizes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/program_path.h"
#include "core/rt_string.h"
#include "graphics/bmp_writer.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_state.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"
#include "graphics/image_loader.h"
#include "startup/runtime_error.h"

namespace {

void applyAutoMidHandle(Canvas& frame) {
    if (gfx.autoMidHandle) frame.setHandle(frame.width() / 2, frame.height() / 2);
}

// All the frames of an image together take no more than one picture may: a huge frame count is refused at
// once, before any frame is made, instead of after gigabytes of them.
bool framesFit(int width, int height, int count) {
    return int64_t(count) * Canvas::footprint(width, height, gfx.display->format()) <= Canvas::largestPictureBytes;
}

// Cells are numbered left to right, then top to bottom; partial cells at the right and bottom edges are
// not cells. Sets enoughCells false (and returns 0) when the sheet holds fewer than first + count cells.
int cutCells(const std::string& path, int cellWidth, int cellHeight, int first, int count, bool& enoughCells) {
    enoughCells = true;
    if (cellWidth < 1 || cellHeight < 1) return 0;
    Canvas* sheet = loadPictureCanvas(*gfx.display, path);
    if (!sheet) return 0;
    int perRow = sheet->width() / cellWidth, rows = sheet->height() / cellHeight;
    if (int64_t(perRow) * rows < int64_t(first) + count) {
        gfx.display->freeCanvas(sheet);
        enoughCells = false;
        return 0;
    }
    if (!framesFit(cellWidth, cellHeight, count)) {
        gfx.display->freeCanvas(sheet);
        return 0;
    }
    std::vector<Canvas*> frames;
    int x = first % perRow * cellWidth, y = first / perRow * cellHeight;
    for (int i = 0; i < count; ++i) {
        Canvas* frame = gfx.display->createCanvas(cellWidth, cellHeight);
        if (!frame) {
            freeFrames(frames);
            gfx.display->freeCanvas(sheet);
            return 0;
        }
        frame->blit(0, 0, *sheet, x, y, cellWidth, cellHeight, true);
        applyAutoMidHandle(*frame);
        frames.push_back(frame);
        x += cellWidth;
        if (x + cellWidth > sheet->width()) {
            x = 0;
            y += cellHeight;
        }
    }
    gfx.display->freeCanvas(sheet);
    return toHandle(addImage(std::move(frames)));
}

template <class Change>
void forEachFrame(int handle, Change change) {
    for (Canvas* frame : imageArgument(handle)->frames) change(*frame);
}

}  // namespace

int LoadImage(RtString* file) {
    Canvas* canvas = loadPictureCanvas(*gfx.display, takeString(file));
    if (!canvas) return 0;
    applyAutoMidHandle(*canvas);
    return toHandle(addImage({canvas}));
}

int LoadAnimImage(RtString* file, int cellWidth, int cellHeight, int first, int count) {
    // Checked before the file is read; the argument is released first, as a runtime error skips the rest.
    if (count <= 0 || first < 0) {
        releaseString(file);
        raiseRuntimeError(count <= 0 ? "Illegal frame count" : "Illegal first frame");
    }
    bool enoughCells;
    int image = cutCells(takeString(file), cellWidth, cellHeight, first, count, enoughCells);
    if (!enoughCells) raiseRuntimeError("Not enough frames in bitmap");
    return image;
}

int CreateImage(int width, int height, int frames) {
    // An image without frames could be used by no command.
    if (frames < 1 || width < 1 || height < 1 || !framesFit(width, height, frames)) return 0;
    std::vector<Canvas*> made;
    for (int i = 0; i < frames; ++i) {
        Canvas* frame = gfx.display->createCanvas(width, height);
        if (!frame) {
            freeFrames(made);
            return 0;
        }
        applyAutoMidHandle(*frame);
        made.push_back(frame);
    }
    return toHandle(addImage(std::move(made)));
}

int CopyImage(int image) {
    std::vector<Canvas*> copies;
    for (Canvas* frame : imageArgument(image)->frames) {
        Canvas* copy = gfx.display->createCanvas(frame->width(), frame->height());
        if (!copy) {
            freeFrames(copies);
            return 0;
        }
        // The frame's handle would move the copy: it is set aside for the copy and then restored.
        int handleX = frame->handleX(), handleY = frame->handleY();
        frame->setHandle(0, 0);
        copy->blit(0, 0, *frame, 0, 0, frame->width(), frame->height(), true);
        frame->setHandle(handleX, handleY);
        copy->setHandle(handleX, handleY);
        copy->setMaskColor(frame->maskColor());
        copies.push_back(copy);
    }
    return toHandle(addImage(std::move(copies)));
}

void FreeImage(int image) { freeImage(fromHandle<Image>(image)); }

int SaveImage(int image, RtString* file, int frame) {
    if (const char* problem = imageArgumentProblem(image, frame)) {
        releaseString(file);
        raiseRuntimeError(problem);
    }
    Canvas* canvas = fromHandle<Image>(image)->frames[frame];
    return saveCanvasBmp(*canvas, resolveProgramPath(takeString(file))) ? 1 : 0;
}

int ImageBuffer(int image, int frame) { return toHandle(frameArgument(image, frame)); }

void MaskImage(int image, int red, int green, int blue) {
    uint32_t argb = ((((uint32_t(red) & 0xFFFF) << 8) | (uint32_t(green) & 0x00FFFFFF)) << 8) | uint32_t(blue);
    forEachFrame(image, [argb](Canvas& frame) {
        frame.setMaskColor(argb);
        // A collision mask already built follows the new mask colour at once.
        frame.updateMask(frame.bounds());
    });
}

void HandleImage(int image, int x, int y) {
    forEachFrame(image, [x, y](Canvas& frame) { frame.setHandle(x, y); });
}

void MidHandle(int image) {
    forEachFrame(image, [](Canvas& frame) { frame.setHandle(frame.width() / 2, frame.height() / 2); });
}

void AutoMidHandle(int enable) { gfx.autoMidHandle = enable != 0; }

int ImageWidth(int image) { return frameArgument(image, 0)->width(); }
int ImageHeight(int image) { return frameArgument(image, 0)->height(); }
int ImageXHandle(int image) { return frameArgument(image, 0)->handleX(); }
int ImageYHandle(int image) { return frameArgument(image, 0)->handleY(); }
