// Commands of the overlap and collision tests: bounding boxes use frame 0, pixel-exact tests the frames given.
#include "graphics/collision.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"

// The rectangles are widened to 64 bits in rectsOverlap, so a position plus its size cannot
// overflow; rectangles that only touch give 0.
int RectsOverlap(int x1, int y1, int width1, int height1, int x2, int y2, int width2, int height2) {
    return rectsOverlap(x1, y1, width1, height1, x2, y2, width2, height2) ? 1 : 0;
}

int ImagesOverlap(int image1, int x1, int y1, int image2, int x2, int y2) {
    // With boxesOnly true, only the boxes of the two frame-0 canvases are compared, not their
    // masks.
    return canvasesCollide(*frameArgument(image1, 0), x1, y1, *frameArgument(image2, 0), x2, y2, true) ? 1 : 0;
}

int ImagesCollide(int image1, int x1, int y1, int frame1, int image2, int x2, int y2, int frame2) {
    // With boxesOnly false, the test is pixel-exact on the frames given.
    return canvasesCollide(*frameArgument(image1, frame1), x1, y1, *frameArgument(image2, frame2), x2, y2, false)
               ? 1 : 0;
}

int ImageRectOverlap(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight) {
    // With boxOnly true, only frame 0's box is compared with the rectangle.
    return canvasRectCollide(*frameArgument(image, 0), x, y, rectX, rectY, rectWidth, rectHeight, true) ? 1 : 0;
}

int ImageRectCollide(int image, int x, int y, int frame, int rectX, int rectY, int rectWidth, int rectHeight) {
    return canvasRectCollide(*frameArgument(image, frame), x, y, rectX, rectY, rectWidth, rectHeight, false) ? 1 : 0;
}
