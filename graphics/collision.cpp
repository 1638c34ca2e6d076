// The overlap and collision tests. A frame tested at (x, y) lies at (x - handleX, y - handleY); no origin or
// viewport takes part. Pixel-exact tests compare the frames' collision masks, building a mask the first time
// a frame is tested: frames up to 64 pixels wide several rows at a time with one shift and AND each, wider
// ones 32 pixels at a time. The tests and their commands share this unit so that the commands, which games
// call dozens of times a frame, compile into one straight path.
#include <emmintrin.h>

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
// Bits of columns at or past a canvas's width are 0, so two masks ANDed never meet outside both frames and
// no test needs to cut them off.
constexpr uint32_t fromColumn(int k) { return 0xFFFFFFFFu >> k; }           // columns k..31 of a word
constexpr uint32_t throughColumn(int k) { return 0xFFFFFFFFu << (31 - k); }  // columns 0..k of a word

// A row of a mask at most 64 pixels wide (one or two words) as one 64-bit value, leftmost pixel highest.
template <int words>
inline uint64_t narrowRow(const uint32_t* row) {
    return uint64_t(row[0]) << 32 | (words == 2 ? row[1] : 0);
}

// Two rows of a mask at most 64 pixels wide as the two 64-bit lanes of a vector, leftmost pixel highest.
template <int words>
inline __m128i twoNarrowRows(const uint32_t* rows) {
    if (words == 2) return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows)), 0xB1);
    return _mm_unpacklo_epi32(_mm_setzero_si128(), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows)));
}

inline bool anyBit(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0xFFFF; }

// Masks one word wide: four rows at a time, each right word shifted by dx and ANDed with the left word.
bool singleWordMasksMeet(const uint32_t* left, const uint32_t* right, int rows, unsigned dx) {
    const __m128i shift = _mm_cvtsi32_si128(int(dx));
    int row = 0;
    for (; row + 4 <= rows; row += 4) {
        __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + row));
        __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + row));
        if (anyBit(_mm_and_si128(_mm_srl_epi32(r, shift), l))) return true;
    }
    for (; row < rows; ++row)
        if ((right[row] >> dx) & left[row]) return true;
    return false;
}

// Masks at most 64 pixels wide, one of them two words: two rows at a time as 64-bit lanes, one shift and
// one AND a row pair.
template <int leftWords, int rightWords>
bool narrowMasksMeet(const uint32_t* left, const uint32_t* right, int rows, unsigned dx) {
    const __m128i shift = _mm_cvtsi32_si128(int(dx));
    for (; rows >= 2; rows -= 2, left += 2 * leftWords, right += 2 * rightWords)
        if (anyBit(_mm_and_si128(_mm_srl_epi64(twoNarrowRows<rightWords>(right), shift),
                                 twoNarrowRows<leftWords>(left))))
            return true;
    return rows == 1 && ((narrowRow<rightWords>(right) >> dx) & narrowRow<leftWords>(left));
}

// Wider masks: right's words shifted into line with left's words, the bits each pushes out carried into
// the next; right's words are read only where they hold overlap columns, so no read goes past a row.
bool wideMasksMeet(const uint32_t* left, int leftStride, int leftWidth, const uint32_t* right, int rightStride,
                   int rightWidth, int rows, unsigned dx) {
    const unsigned shift = dx % 32;
    left += dx / 32;
    // Words of left that the overlap touches, and of right that hold overlap columns.
    const unsigned leftWords = (std::min<unsigned>(leftWidth, dx + rightWidth) - 1) / 32 - dx / 32 + 1;
    const unsigned rightWords = std::min<unsigned>(unsigned(rightStride), (unsigned(leftWidth) - dx + 31) / 32);
    for (int row = 0; row < rows; ++row, left += leftStride, right += rightStride) {
        uint32_t carry = 0;
        unsigned j = 0;
        for (; j < rightWords; ++j) {
            uint32_t w = right[j];
            if (((w >> shift) | carry) & left[j]) return true;
            carry = shift ? w << (32 - shift) : 0;
        }
        if (j < leftWords && (carry & left[j])) return true;
    }
    return false;
}

// Whether the masks share a set bit where the boxes, known to overlap, meet; right is placed (dx, dy) from
// left with dx >= 0.
inline bool masksMeet(Canvas& left, Canvas& right, int dx, int dy) {
    const int leftStride = left.maskWordsPerRow(), rightStride = right.maskWordsPerRow();
    const int leftTop = std::max(dy, 0), rightTop = std::max(-dy, 0);
    const int rows = std::min(left.height() - leftTop, right.height() - rightTop);
    const uint32_t* leftRow = left.collisionMask() + leftTop * leftStride;
    const uint32_t* rightRow = right.collisionMask() + rightTop * rightStride;
    switch ((leftStride <= 2 && rightStride <= 2) ? leftStride * 4 + rightStride : 0) {
        case 4 + 1: return singleWordMasksMeet(leftRow, rightRow, rows, dx);
        case 4 + 2: return narrowMasksMeet<1, 2>(leftRow, rightRow, rows, dx);
        case 8 + 1: return narrowMasksMeet<2, 1>(leftRow, rightRow, rows, dx);
        case 8 + 2: return narrowMasksMeet<2, 2>(leftRow, rightRow, rows, dx);
        default:
            return wideMasksMeet(leftRow, leftStride, left.width(), rightRow, rightStride, right.width(), rows, dx);
    }
}

// Where b placed at (bx, by) lies from a placed at (ax, ay), each less its handle; false when that does not
// fit 32 bits, in which case the frames are too far apart to overlap.
inline bool offsetBetween(const Canvas& a, int ax, int ay, const Canvas& b, int bx, int by, int& dx, int& dy) {
    int placedA, placedB;
    if (__builtin_sub_overflow(bx, b.handleX(), &placedB) || __builtin_sub_overflow(ax, a.handleX(), &placedA) ||
        __builtin_sub_overflow(placedB, placedA, &dx) || __builtin_sub_overflow(by, b.handleY(), &placedB) ||
        __builtin_sub_overflow(ay, a.handleY(), &placedA) || __builtin_sub_overflow(placedB, placedA, &dy)) {
        // Positions near the ends of the range: worked out in 64 bits.
        int64_t wideX = (int64_t(bx) - b.handleX()) - (int64_t(ax) - a.handleX());
        int64_t wideY = (int64_t(by) - b.handleY()) - (int64_t(ay) - a.handleY());
        if (wideX != int32_t(wideX) || wideY != int32_t(wideY)) return false;
        dx = int(wideX), dy = int(wideY);
    }
    return true;
}

// Canvas a at (ax, ay) against canvas b at (bx, by): their boxes overlap and, unless boxesOnly, some pixel
// that differs from the mask colour in both lies at the same place.
__attribute__((always_inline)) inline bool collide(Canvas& a, int ax, int ay, Canvas& b, int bx, int by,
                                                   bool boxesOnly) {
    // The boxes overlap when b lies less than a's size one way and less than b's size the other (sizes are
    // far below 2^30, so the sums fit).
    int dx, dy;
    if (!offsetBetween(a, ax, ay, b, bx, by, dx, dy)) return false;
    if (unsigned(dx + b.width() - 1) >= unsigned(a.width() + b.width() - 1) ||
        unsigned(dy + b.height() - 1) >= unsigned(a.height() + b.height() - 1))
        return false;
    if (boxesOnly) return true;
    return dx >= 0 ? masksMeet(a, b, dx, dy) : masksMeet(b, a, -dx, -dy);
}

// One axis of a rectangle in a frame's own coordinates: the rectangle runs from start to start + size,
// the frame lies at position less its handle. Ends that do not fit 32 bits are clamped to +-2^30, which
// keeps their comparisons with 0 and with a frame's size (far below 2^30) as they were.
inline void rectangleOnFrame(int start, int size, int position, int handle, int& from, int& to) {
    int placed;
    if (__builtin_sub_overflow(position, handle, &placed) || __builtin_sub_overflow(start, placed, &from) ||
        __builtin_add_overflow(from, size, &to)) {
        int64_t wideFrom = int64_t(start) - (int64_t(position) - handle), wideTo = wideFrom + size;
        from = int(std::clamp<int64_t>(wideFrom, -(1 << 30), 1 << 30));
        to = int(std::clamp<int64_t>(wideTo, -(1 << 30), 1 << 30));
    }
}

// Whether the frame's mask has a bit set in columns first .. last of rows top .. bottom - 1.
bool maskHasBitIn(Canvas& canvas, unsigned firstColumn, unsigned lastColumn, int top, int bottom) {
    const int stride = canvas.maskWordsPerRow();
    const uint32_t* row = canvas.collisionMask() + top * stride;
    const uint32_t* end = canvas.collisionMask() + bottom * stride;
    if (stride <= 2) {
        // One 64-bit value a row, ANDed with the columns inside the rectangle.
        const uint64_t columns = (~uint64_t(0) >> firstColumn) & (~uint64_t(0) << (63 - lastColumn));
        if (stride == 1) {
            const uint32_t high = uint32_t(columns >> 32);
            for (; row < end; ++row)
                if (*row & high) return true;
        } else {
            for (; row < end; row += 2)
                if (narrowRow<2>(row) & columns) return true;
        }
        return false;
    }
    const unsigned first = firstColumn / 32, last = lastColumn / 32;
    uint32_t head = fromColumn(firstColumn % 32);
    const uint32_t tail = throughColumn(lastColumn % 32);
    if (first == last) head &= tail;
    for (; row < end; row += stride) {
        if (row[first] & head) return true;
        if (first == last) continue;
        for (unsigned k = first + 1; k < last; ++k)
            if (row[k]) return true;
        if (row[last] & tail) return true;
    }
    return false;
}

// The canvas at (x, y) against a rectangle: the box overlaps it and, unless boxOnly, a pixel that differs
// from the mask colour lies inside it.
__attribute__((always_inline)) inline bool collideWithRect(Canvas& canvas, int x, int y, int rectX, int rectY,
                                                           int rectWidth, int rectHeight, bool boxOnly) {
    int left, right, top, bottom;
    rectangleOnFrame(rectX, rectWidth, x, canvas.handleX(), left, right);
    rectangleOnFrame(rectY, rectHeight, y, canvas.handleY(), top, bottom);
    if (!(left < canvas.width() && 0 < right && top < canvas.height() && 0 < bottom)) return false;
    if (boxOnly) return true;
    // A rectangle of zero or negative size can pass the box test but covers no pixel.
    left = std::max(left, 0), right = std::min(right, canvas.width());
    top = std::max(top, 0), bottom = std::min(bottom, canvas.height());
    if (right <= left || bottom <= top) return false;
    return maskHasBitIn(canvas, unsigned(left), unsigned(right - 1), top, bottom);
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
