#include "graphics/collision.h"

#include <algorithm>

#include "graphics/canvas.h"

namespace {

struct Placed {
    Canvas* canvas;
    int64_t x, y;
};

Placed place(Canvas& canvas, int x, int y) { return {&canvas, int64_t(x) - canvas.handleX(), int64_t(y) - canvas.handleY()}; }

bool boxesOverlap(const Placed& a, const Placed& b) {
    return rectsOverlap(a.x, a.y, a.canvas->width(), a.canvas->height(), b.x, b.y, b.canvas->width(),
                        b.canvas->height());
}

// Pixel x of a mask row is bit 31 - x % 32 of word x / 32: the most significant bit is the leftmost pixel.
constexpr uint32_t fromColumn(int k) { return 0xFFFFFFFFu >> k; }     // columns k..31 of a word
constexpr uint32_t throughColumn(int k) { return 0xFFFFFFFFu << (31 - k); }  // columns 0..k of a word

// Whether the masks share a set bit where their overlapping boxes meet. left is the canvas placed further
// left (or either when level). Each of right's mask words is shifted into line with left's words; the bits
// it pushes out carry into the next word. right's words are read only where they hold overlap columns, so
// no read goes past the end of a row.
bool masksMeet(const Placed& left, const Placed& right) {
    Canvas& l = *left.canvas;
    Canvas& r = *right.canvas;
    const uint32_t* leftMask = l.collisionMask();
    const uint32_t* rightMask = r.collisionMask();
    int startColumn = static_cast<int>(right.x - left.x);  // in left's columns
    int columns = static_cast<int>(std::min(left.x + l.width(), right.x + r.width()) - right.x);
    int64_t top = std::max(left.y, right.y);
    int rows = static_cast<int>(std::min(left.y + l.height(), right.y + r.height()) - top);
    const uint32_t* leftRow = leftMask + (top - left.y) * l.maskWordsPerRow();
    const uint32_t* rightRow = rightMask + (top - right.y) * r.maskWordsPerRow();

    int shift = startColumn % 32;
    int first = startColumn / 32;
    int lastColumn = startColumn + columns - 1;
    int words = lastColumn / 32 - first;  // whole words before the last one
    uint32_t tail = throughColumn(lastColumn % 32);
    bool lastRightWord = columns - 1 >= words * 32;  // the last word needs a word of right beyond the carry
    for (int row = 0; row < rows; ++row, leftRow += l.maskWordsPerRow(), rightRow += r.maskWordsPerRow()) {
        const uint32_t* lw = leftRow + first;
        uint32_t carry = 0;
        for (int j = 0; j < words; ++j) {
            uint32_t w = rightRow[j];
            if (((w >> shift) | carry) & lw[j]) return true;
            carry = shift ? w << (32 - shift) : 0;
        }
        uint32_t w = lastRightWord ? rightRow[words] : 0;
        if (((w >> shift) | carry) & lw[words] & tail) return true;
    }
    return false;
}

}  // namespace

bool canvasesCollide(Canvas& a, int ax, int ay, Canvas& b, int bx, int by, bool boxesOnly) {
    Placed pa = place(a, ax, ay), pb = place(b, bx, by);
    if (!boxesOverlap(pa, pb)) return false;
    if (boxesOnly) return true;
    return pa.x <= pb.x ? masksMeet(pa, pb) : masksMeet(pb, pa);
}

bool canvasRectCollide(Canvas& canvas, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight,
                       bool boxOnly) {
    Placed p = place(canvas, x, y);
    if (!rectsOverlap(p.x, p.y, canvas.width(), canvas.height(), rectX, rectY, rectWidth, rectHeight)) return false;
    if (boxOnly) return true;
    // A rectangle of zero or negative size can pass the box test but covers no pixel.
    int64_t x0 = std::max<int64_t>(p.x, rectX), x1 = std::min<int64_t>(p.x + canvas.width(), int64_t(rectX) + rectWidth);
    int64_t y0 = std::max<int64_t>(p.y, rectY), y1 = std::min<int64_t>(p.y + canvas.height(), int64_t(rectY) + rectHeight);
    if (x1 <= x0 || y1 <= y0) return false;

    const uint32_t* mask = canvas.collisionMask();
    int firstColumn = static_cast<int>(x0 - p.x), lastColumn = static_cast<int>(x1 - p.x - 1);
    int first = firstColumn / 32, last = lastColumn / 32;
    uint32_t head = fromColumn(firstColumn % 32), tail = throughColumn(lastColumn % 32);
    if (first == last) head &= tail;
    for (int64_t y = y0 - p.y; y < y1 - p.y; ++y) {
        const uint32_t* row = mask + y * canvas.maskWordsPerRow();
        if (row[first] & head) return true;
        if (first == last) continue;
        for (int k = first + 1; k < last; ++k)
            if (row[k]) return true;
        if (row[last] & tail) return true;
    }
    return false;
}
