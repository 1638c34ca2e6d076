// The overlap and collision tests. A frame tested at (x, y) lies at (x - handleX, y - handleY); no origin or
// viewport takes part. Pixel-exact tests compare the frames' collision masks (graphics/collision_mask.h)
// within the part where their opaque boxes meet: masks one word wide two rows at a time with one shift and
// AND, wider ones a word at a time. The tests and their commands share this unit so that the commands, which
// games call dozens of times a frame, compile into one straight path: with both images recently used and
// their masks ready, a command calls nothing; anything else (a handle to look up in full, a mask to build
// or bring up to date) goes through the command's full path.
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

inline __m128i oneRow(const uint64_t* row) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)); }
inline __m128i twoRows(const uint64_t* rows) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows)); }
inline bool anyBit(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0xFFFF; }

// Masks one word wide: each row of left ANDed with the row of right beside it shifted by dx, four rows to a
// test, then two and one.
__attribute__((always_inline)) inline bool narrowMasksMeet(const uint64_t* left, const uint64_t* right, int rows,
                                                           int dx) {
    const __m128i shift = _mm_cvtsi32_si128(dx);
    auto meet = [shift](__m128i l, __m128i r) { return _mm_and_si128(l, _mm_sll_epi64(r, shift)); };
    for (; rows >= 4; rows -= 4, left += 4, right += 4)
        if (anyBit(_mm_or_si128(meet(twoRows(left), twoRows(right)), meet(twoRows(left + 2), twoRows(right + 2)))))
            return true;
    if (rows >= 2) {
        if (anyBit(meet(twoRows(left), twoRows(right)))) return true;
        rows -= 2, left += 2, right += 2;
    }
    return rows && anyBit(meet(oneRow(left), oneRow(right)));
}

// Wider masks, over left's columns first .. last of each row: right's words shifted into line with left's,
// the bits each pushes out carried into the next; right's words are read only where they exist.
__attribute__((always_inline)) inline bool wideMasksMeet(const uint64_t* left, int leftStride, const uint64_t* right,
                                             int rightStride, int rows, int dx, int firstColumn, int lastColumn) {
    const __m128i shift = _mm_cvtsi32_si128(dx % 64), back = _mm_cvtsi32_si128(64 - dx % 64);  // 64: none
    const int first = firstColumn / 64, firstRight = first - dx / 64;  // firstColumn >= dx
    // Words of right read a row, and whether left has one more word past them that meets only the carry.
    const int words = std::min(lastColumn / 64 - first + 1, rightStride - firstRight);
    const bool spill = first + words <= lastColumn / 64;
    left += first, right += firstRight;
    for (; rows > 0; --rows, left += leftStride, right += rightStride) {
        __m128i carry = firstRight > 0 ? _mm_srl_epi64(oneRow(right - 1), back) : _mm_setzero_si128();
        for (int k = 0; k < words; ++k) {
            const __m128i word = oneRow(right + k);
            if (anyBit(_mm_and_si128(oneRow(left + k), _mm_or_si128(_mm_sll_epi64(word, shift), carry)))) return true;
            carry = _mm_srl_epi64(word, back);
        }
        if (spill && anyBit(_mm_and_si128(oneRow(left + words), carry))) return true;
    }
    return false;
}

// Whether two masks share a set bit; right lies (dx, dy) from left with dx >= 0, and their boxes meet.
__attribute__((always_inline)) inline bool masksMeet(const CollisionMask& left, const CollisionMask& right, int dx,
                                                     int dy) {
    const IntRect &l = left.box(), &r = right.box();
    const int top = std::max(l.top, r.top + dy), rows = std::min(l.bottom, r.bottom + dy) - top;
    if ((left.wordsPerRow() | right.wordsPerRow()) == 1)  // one word a row: rows follow each other
        return narrowMasksMeet(left.row(0) + top, right.row(0) + (top - dy), rows, dx);
    return wideMasksMeet(left.row(top), left.wordsPerRow(), right.row(top - dy), right.wordsPerRow(), rows, dx,
                         std::max(l.left, r.left + dx), std::min(l.right, r.right + dx) - 1);
}

// Where b placed at (bx, by) lies from a placed at (ax, ay), each less its handle, worked out in 64 bits;
// false when that does not fit 32 bits, in which case the frames are too far apart to overlap.
__attribute__((noinline)) bool farOffsetBetween(const Canvas& a, int ax, int ay, const Canvas& b, int bx, int by,
                                                int& dx, int& dy) {
    int64_t wideX = (int64_t(bx) - b.handleX()) - (int64_t(ax) - a.handleX());
    int64_t wideY = (int64_t(by) - b.handleY()) - (int64_t(ay) - a.handleY());
    if (wideX != int32_t(wideX) || wideY != int32_t(wideY)) return false;
    dx = int(wideX), dy = int(wideY);
    return true;
}

// The same in 32 bits when no step overflows, which is all but always.
inline bool offsetBetween(const Canvas& a, int ax, int ay, const Canvas& b, int bx, int by, int& dx, int& dy) {
    int positions, handles;
    if (__builtin_sub_overflow(bx, ax, &positions) || __builtin_sub_overflow(b.handleX(), a.handleX(), &handles) ||
        __builtin_sub_overflow(positions, handles, &dx) || __builtin_sub_overflow(by, ay, &positions) ||
        __builtin_sub_overflow(b.handleY(), a.handleY(), &handles) || __builtin_sub_overflow(positions, handles, &dy))
        return farOffsetBetween(a, ax, ay, b, bx, by, dx, dy);
    return true;
}

// Whether boxes meet when the second lies (dx, dy) from the first; box edges are far below 2^30, so the
// differences fit.
inline bool boxesMeet(const IntRect& a, const IntRect& b, int dx, int dy) {
    return a.left - b.right < dx && dx < a.right - b.left && a.top - b.bottom < dy && dy < a.bottom - b.top;
}

// Canvas a at (ax, ay) against canvas b at (bx, by): their frame boxes overlap.
inline bool framesOverlap(const Canvas& a, int ax, int ay, const Canvas& b, int bx, int by) {
    int dx, dy;
    return offsetBetween(a, ax, ay, b, bx, by, dx, dy) && boxesMeet(a.bounds(), b.bounds(), dx, dy);
}

// Canvas a at (ax, ay), with mask am, against canvas b at (bx, by), with mask bm: some pixel that differs
// from the mask colour in both lies at the same place.
__attribute__((always_inline)) inline bool framesCollide(const Canvas& a, const CollisionMask& am, int ax, int ay,
                                                         const Canvas& b, const CollisionMask& bm, int bx, int by) {
    int dx, dy;
    if (!offsetBetween(a, ax, ay, b, bx, by, dx, dy) || !boxesMeet(am.box(), bm.box(), dx, dy)) return false;
    return dx >= 0 ? masksMeet(am, bm, dx, dy) : masksMeet(bm, am, -dx, -dy);
}

// One axis of a rectangle in a frame's own coordinates: the rectangle runs from start to start + size,
// the frame lies at position less its handle. Worked out in 64 bits, ends that do not fit 32 bits clamped to
// +-2^30, which keeps their comparisons with 0 and with a frame's size (far below 2^30) as they were.
__attribute__((noinline)) void farRectangleOnFrame(int start, int size, int position, int handle, int& from,
                                                   int& to) {
    int64_t wideFrom = int64_t(start) - (int64_t(position) - handle), wideTo = wideFrom + size;
    from = int(std::clamp<int64_t>(wideFrom, -(1 << 30), 1 << 30));
    to = int(std::clamp<int64_t>(wideTo, -(1 << 30), 1 << 30));
}

// The same in 32 bits when no step overflows, which is all but always.
inline void rectangleOnFrame(int start, int size, int position, int handle, int& from, int& to) {
    int placed;
    if (__builtin_sub_overflow(position, handle, &placed) || __builtin_sub_overflow(start, placed, &from) ||
        __builtin_add_overflow(from, size, &to))
        farRectangleOnFrame(start, size, position, handle, from, to);
}

// The rectangle (rectX, rectY, rectWidth, rectHeight) in the coordinates of the canvas placed at (x, y).
inline IntRect rectangleOnFrame(const Canvas& canvas, int x, int y, int rectX, int rectY, int rectWidth,
                                int rectHeight) {
    IntRect r;
    rectangleOnFrame(rectX, rectWidth, x, canvas.handleX(), r.left, r.right);
    rectangleOnFrame(rectY, rectHeight, y, canvas.handleY(), r.top, r.bottom);
    return r;
}

// Whether the mask has a bit set in the rectangle, which lies inside the mask.
inline bool maskHasBitIn(const CollisionMask& mask, const IntRect& r) {
    const int stride = mask.wordsPerRow();
    int rows = r.height();
    const unsigned first = unsigned(r.left) / 64, last = unsigned(r.right - 1) / 64;
    // The columns inside the rectangle of its first and last words, in both lanes.
    const __m128i ones = _mm_cmpeq_epi32(_mm_setzero_si128(), _mm_setzero_si128());
    __m128i head = _mm_sll_epi64(ones, _mm_cvtsi32_si128(r.left % 64));
    const __m128i tail = _mm_srl_epi64(ones, _mm_cvtsi32_si128(63 - (r.right - 1) % 64));
    if (first == last) head = _mm_and_si128(head, tail);
    if (stride == 1) {  // one word a row: rows follow each other, two at a time
        const uint64_t* row = mask.row(0) + r.top;
        for (; rows >= 2; rows -= 2, row += 2)
            if (anyBit(_mm_and_si128(twoRows(row), head))) return true;
        return rows && anyBit(_mm_and_si128(oneRow(row), head));
    }
    for (const uint64_t* row = mask.row(r.top); rows > 0; --rows, row += stride) {
        __m128i meet = _mm_and_si128(oneRow(row + first), head);
        if (first != last) {
            for (unsigned k = first + 1; k < last; ++k) meet = _mm_or_si128(meet, oneRow(row + k));
            meet = _mm_or_si128(meet, _mm_and_si128(oneRow(row + last), tail));
        }
        if (anyBit(meet)) return true;
    }
    return false;
}

// The canvas at (x, y), with mask, against a rectangle: a pixel that differs from the mask colour lies
// inside it. A rectangle of zero or negative size covers no pixel.
__attribute__((always_inline)) inline bool frameCollidesWithRect(const Canvas& canvas, const CollisionMask& mask,
                                                                 int x, int y, int rectX, int rectY, int rectWidth,
                                                                 int rectHeight) {
    const IntRect r = rectangleOnFrame(canvas, x, y, rectX, rectY, rectWidth, rectHeight).intersect(mask.box());
    return !r.empty() && maskHasBitIn(mask, r);
}

// The mask of an image argument's frame, and the frame, when the image is a recent one (graphics/image.h)
// and the mask is ready; otherwise null, and the command takes its full path.
inline const CollisionMask* readyMask(int image, int frame, const Canvas*& canvas) {
    const Image* recent = recentImage(image, frame);
    if (!recent) return nullptr;
    canvas = recent->frames[frame];
    return canvas->readyCollisionMask();
}

// The commands' full paths: images looked up (the first before the second) and masks made ready.
__attribute__((noinline)) int imagesCollideInFull(int image1, int x1, int y1, int frame1, int image2, int x2,
                                                  int y2, int frame2) {
    Canvas& a = *frameArgument(image1, frame1);
    Canvas& b = *frameArgument(image2, frame2);
    return framesCollide(a, a.collisionMask(), x1, y1, b, b.collisionMask(), x2, y2) ? 1 : 0;
}

__attribute__((noinline)) int imageRectCollideInFull(int image, int x, int y, int frame, int rectX, int rectY,
                                                     int rectWidth, int rectHeight) {
    Canvas& canvas = *frameArgument(image, frame);
    return frameCollidesWithRect(canvas, canvas.collisionMask(), x, y, rectX, rectY, rectWidth, rectHeight) ? 1 : 0;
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
    return framesOverlap(a, x1, y1, b, x2, y2) ? 1 : 0;
}

int ImagesCollide(int image1, int x1, int y1, int frame1, int image2, int x2, int y2, int frame2) {
    const Canvas *a, *b;
    const CollisionMask* am = readyMask(image1, frame1, a);
    const CollisionMask* bm = am ? readyMask(image2, frame2, b) : nullptr;
    if (!bm) return imagesCollideInFull(image1, x1, y1, frame1, image2, x2, y2, frame2);
    return framesCollide(*a, *am, x1, y1, *b, *bm, x2, y2) ? 1 : 0;
}

int ImageRectOverlap(int image, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight) {
    const Canvas& canvas = *frameArgument(image, 0);
    return rectangleOnFrame(canvas, x, y, rectX, rectY, rectWidth, rectHeight).overlaps(canvas.bounds()) ? 1 : 0;
}

int ImageRectCollide(int image, int x, int y, int frame, int rectX, int rectY, int rectWidth, int rectHeight) {
    const Canvas* canvas;
    const CollisionMask* mask = readyMask(image, frame, canvas);
    if (!mask) return imageRectCollideInFull(image, x, y, frame, rectX, rectY, rectWidth, rectHeight);
    return frameCollidesWithRect(*canvas, *mask, x, y, rectX, rectY, rectWidth, rectHeight) ? 1 : 0;
}
