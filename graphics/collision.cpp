// The overlap and collision tests. A frame tested at (x, y) lies at (x - handleX, y - handleY); no origin or
// viewport takes part. Pixel-exact tests compare the frames' collision masks 32 pixels at a time, building
// a mask the first time a frame is tested. The tests and their commands share this unit so that the
// commands, which games call dozens of times a frame, compile into one straight path.
#include <algorithm>
#include <cstdint>

#include "graphics/canvas.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"

namespace {

// True when the rectangles share a pixel; sizes are taken as given, so rectangles that only touch do not
// overlap and a zero-sized rectangle strictly inside another does.
bool rectsOverlap(int64_t ax, int64_t ay, int64_t aw, int64_t ah, int64_t bx, int64_t by, int64_t bw, int64_t bh) {
    return bx < ax + aw && ax < bx + bw && by < ay + ah && ay < by + bh;
}

// Pixel x of a mask row is bit 31 - x % 32 of word x / 32: the most significant bit is the leftmost pixel.
constexpr uint32_t fromColumn(int k) { return 0xFFFFFFFFu >> k; }           // columns k..31 of a word
constexpr uint32_t throughColumn(int k) { return 0xFFFFFFFFu << (31 - k); }  // columns 0..k of a word

// Whether the masks share a set bit where the boxes, known to overlap, meet; right is placed (dx, dy) from
// left with dx >= 0. Each of right's mask words is shifted into line with left's words; the bits it pushes
// out carry into the next word. right's words are read only where they hold overlap columns, so no read
// goes past the end of a row.
bool masksMeet(Canvas& left, Canvas& right, int dx, int dy) {
    // Strides in locals: mask words may alias int fields, which would otherwise be reloaded every row.
    const int leftStride = left.maskWordsPerRow(), rightStride = right.maskWordsPerRow();
    const unsigned startColumn = dx;  // in left's columns
    const unsigned columns = std::min(left.width() - dx, right.width());
    const int leftTop = std::max(dy, 0), rightTop = std::max(-dy, 0);
    const int rows = std::min(left.height() - leftTop, right.height() - rightTop);

    const unsigned shift = startColumn % 32;
    const unsigned first = startColumn / 32;
    const unsigned lastColumn = startColumn + columns - 1;
    const unsigned words = lastColumn / 32 - first;  // whole words before the last one
    const uint32_t tail = throughColumn(lastColumn % 32);
    const uint32_t* leftRow = left.collisionMask() + leftTop * leftStride + first;
    const uint32_t* rightRow = right.collisionMask() + rightTop * rightStride;

    if (words == 0) {
        // The overlap lies within one word of left: right's first word, shifted, covers all of it.
        for (int row = 0; row < rows; ++row, leftRow += leftStride, rightRow += rightStride)
            if ((rightRow[0] >> shift) & leftRow[0] & tail) return true;
        return false;
    }
    const bool lastRightWord = columns - 1 >= words * 32;  // the last word needs a word of right beyond the carry
    for (int row = 0; row < rows; ++row, leftRow += leftStride, rightRow += rightStride) {
        uint32_t carry = 0;
        for (unsigned j = 0; j < words; ++j) {
            uint32_t w = rightRow[j];
            if (((w >> shift) | carry) & leftRow[j]) return true;
            carry = shift ? w << (32 - shift) : 0;
        }
        uint32_t w = lastRightWord ? rightRow[words] : 0;
        if (((w >> shift) | carry) & leftRow[words] & tail) return true;
    }
    return false;
}

// Canvas a at (ax, ay) against canvas b at (bx, by): their boxes overlap and, unless boxesOnly, some pixel
// that differs from the mask colour in both lies at the same place.
inline bool collide(Canvas& a, int ax, int ay, Canvas& b, int bx, int by, bool boxesOnly) {
    // b's placed position relative to a's; the boxes overlap when it is less than a's size one way and
    // b's size the other. Overlapping boxes lie less than a width or height apart, so then it fits an int.
    int64_t dx = (int64_t(bx) - b.handleX()) - (int64_t(ax) - a.handleX());
    int64_t dy = (int64_t(by) - b.handleY()) - (int64_t(ay) - a.handleY());
    if (dx >= a.width() || -dx >= b.width() || dy >= a.height() || -dy >= b.height()) return false;
    if (boxesOnly) return true;
    return dx >= 0 ? masksMeet(a, b, int(dx), int(dy)) : masksMeet(b, a, int(-dx), int(-dy));
}

// The canvas at (x, y) against a rectangle: the box overlaps it and, unless boxOnly, a pixel that differs
// from the mask colour lies inside it.
inline bool collideWithRect(Canvas& canvas, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight,
                            bool boxOnly) {
    int64_t px = int64_t(x) - canvas.handleX(), py = int64_t(y) - canvas.handleY();
    if (!rectsOverlap(px, py, canvas.width(), canvas.height(), rectX, rectY, rectWidth, rectHeight)) return false;
    if (boxOnly) return true;
    // A rectangle of zero or negative size can pass the box test but covers no pixel.
    int64_t x0 = std::max<int64_t>(px, rectX), x1 = std::min<int64_t>(px + canvas.width(), int64_t(rectX) + rectWidth);
    int64_t y0 = std::max<int64_t>(py, rectY), y1 = std::min<int64_t>(py + canvas.height(), int64_t(rectY) + rectHeight);
    if (x1 <= x0 || y1 <= y0) return false;

    const int stride = canvas.maskWordsPerRow();
    const unsigned firstColumn = unsigned(x0 - px), lastColumn = unsigned(x1 - px - 1);
    const unsigned first = firstColumn / 32, last = lastColumn / 32;
    uint32_t head = fromColumn(firstColumn % 32);
    const uint32_t tail = throughColumn(lastColumn % 32);
    if (first == last) head &= tail;
    const uint32_t* row = canvas.collisionMask() + int(y0 - py) * stride;
    for (int rows = int(y1 - y0); rows > 0; --rows, row += stride) {
        if (row[first] & head) return true;
        if (first == last) continue;
        for (unsigned k = first + 1; k < last; ++k)
            if (row[k]) return true;
        if (row[last] & tail) return true;
    }
    return false;
}

}  // namespace

// The commands: bounding boxes use frame 0, pixel-exact tests the frames given. The first image is checked
// before the second, so each argument is taken in its own statement.

int RectsOverlap(int x1, int y1, int width1, int height1, int x2, int y2, int width2, int height2) {
    return rectsOverlap(x1, y1, width1, height1, x2, y2, width2, height2) ? 1 : 0;
}

int ImagesOverlap(int image1, int x1, int y1, int image2, int x2, int y2) {
    Canvas& a = *frameArgument(image1, 0);
    Canvas& b = *frameArgument(image2, 0);
    return collide(a, x1, y1, b, x2, y2, true) ? 1 : 0;
}

int ImagesCollide(int image1, int x1, int y1, int frame1, int image2, int x2, int y2, int frame2) {
    Canvas& a = *frameArgument(image1, frame1);
    Canvas& b = *frameArgument(image2, frame2);
    return collide(a, x1, y1, b, x2, y2, false) ? 1 : 0;
}

int ImageRectOverlap(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight) {
    return collideWithRect(*frameArgument(image, 0), x, y, rectX, rectY, rectWidth, rectHeight, true) ? 1 : 0;
}

int ImageRectCollide(int image, int x, int y, int frame, int rectX, int rectY, int rectWidth, int rectHeight) {
    return collideWithRect(*frameArgument(image, frame), x, y, rectX, rectY, rectWidth, rectHeight, false) ? 1 : 0;
}
