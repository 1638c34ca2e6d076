#include "graphics/blitters.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

template <int bytesPerPixel>
inline void storePixel(uint8_t* at, uint32_t pixel) {
    std::memcpy(at, &pixel, bytesPerPixel);
}

// Blocks of 32-bit pixels at least this long are filled with the processor's string store, which writes
// whole cache lines without reading them first: a frame just read by the window system fills faster.
constexpr size_t stringStoreBytes = 2048;

template <int bytesPerPixel>
void fillRow(uint8_t* row, size_t bytes, uint32_t pixel, __m128i pattern) {
    uint8_t* end = row + bytes;
    // Single pixels up to the first 16-byte boundary (rows of pixel-aligned canvases always reach one).
    while (row < end && (reinterpret_cast<uintptr_t>(row) & 15)) {
        storePixel<bytesPerPixel>(row, pixel);
        row += bytesPerPixel;
    }
    if (bytesPerPixel == 4 && size_t(end - row) >= stringStoreBytes) {
        size_t count = size_t(end - row) / 4;
        asm volatile("rep stosl" : "+D"(row), "+c"(count) : "a"(pixel) : "memory");
        return;
    }
    for (; row + 64 <= end; row += 64) {
        _mm_store_si128(reinterpret_cast<__m128i*>(row), pattern);
        _mm_store_si128(reinterpret_cast<__m128i*>(row + 16), pattern);
        _mm_store_si128(reinterpret_cast<__m128i*>(row + 32), pattern);
        _mm_store_si128(reinterpret_cast<__m128i*>(row + 48), pattern);
    }
    for (; row + 16 <= end; row += 16) _mm_store_si128(reinterpret_cast<__m128i*>(row), pattern);
    for (; row < end; row += bytesPerPixel) storePixel<bytesPerPixel>(row, pixel);
}

template <int bytesPerPixel>
void fillRows(PixelRect target, int width, int height, uint32_t pixel) {
    __m128i pattern = bytesPerPixel == 2 ? _mm_set1_epi16(static_cast<short>(pixel)) : _mm_set1_epi32(static_cast<int>(pixel));
    size_t bytes = size_t(width) * bytesPerPixel;
    if (size_t(target.pitch) == bytes) {  // one contiguous block
        fillRow<bytesPerPixel>(target.pixels, bytes * height, pixel, pattern);
        return;
    }
    for (int y = 0; y < height; ++y) fillRow<bytesPerPixel>(target.pixels + y * target.pitch, bytes, pixel, pattern);
}

// Copies the whole 64-byte blocks at the start of an area that does not overlap the target, four vectors at
// a time; returns the bytes copied.
inline size_t copyBlocksOf64(uint8_t* to, const uint8_t* from, size_t bytes) {
    size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 48), d);
    }
    return i;
}

// Rows that do not overlap: vector loads and stores, without a library call per row.
void copyRow(uint8_t* to, const uint8_t* from, size_t bytes) {
    size_t i = copyBlocksOf64(to, from, bytes);
    for (; i + 16 <= bytes; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    if (i < bytes) std::memcpy(to + i, from + i, bytes - i);
}

// Three-byte pixels repeat every 48 bytes: three vectors hold one period.
void fillRow24(uint8_t* row, int width, uint32_t pixel) {
    alignas(16) uint8_t period[48];
    for (int i = 0; i < 16; ++i) {
        period[i * 3] = static_cast<uint8_t>(pixel);
        period[i * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
        period[i * 3 + 2] = static_cast<uint8_t>(pixel >> 16);
    }
    __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(period));
    __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(period + 16));
    __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(period + 32));
    uint8_t* end = row + width * 3;
    for (; row + 48 <= end; row += 48) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 32), c);
    }
    std::memcpy(row, period, static_cast<size_t>(end - row));
}

// Selects source lanes that differ from the key, keeps target lanes that equal it.
inline __m128i keyedBlend(__m128i source, __m128i target, __m128i equal) {
    return _mm_or_si128(_mm_and_si128(equal, target), _mm_andnot_si128(equal, source));
}

template <int bytesPerPixel>
void copyRowKeyed(uint8_t* target, const uint8_t* source, int width, uint32_t key) {
    constexpr int lanes = 16 / bytesPerPixel;
    __m128i keys = bytesPerPixel == 2 ? _mm_set1_epi16(static_cast<short>(key)) : _mm_set1_epi32(static_cast<int>(key));
    int x = 0;
    for (; x + lanes <= width; x += lanes) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x * bytesPerPixel));
        __m128i equal = bytesPerPixel == 2 ? _mm_cmpeq_epi16(s, keys) : _mm_cmpeq_epi32(s, keys);
        int bits = _mm_movemask_epi8(equal);
        __m128i* t = reinterpret_cast<__m128i*>(target + x * bytesPerPixel);
        if (bits == 0xFFFF) continue;  // all transparent: the target stays as it is
        if (bits == 0) {
            _mm_storeu_si128(t, s);
        } else {
            _mm_storeu_si128(t, keyedBlend(s, _mm_loadu_si128(t), equal));
        }
    }
    for (; x < width; ++x) {
        uint32_t v = 0;
        std::memcpy(&v, source + x * bytesPerPixel, bytesPerPixel);
        if (v != key) std::memcpy(target + x * bytesPerPixel, &v, bytesPerPixel);
    }
}

void copyRowKeyed24(uint8_t* target, const uint8_t* source, int width, uint32_t key) {
    key &= 0xFFFFFF;
    for (int x = 0; x < width; ++x, source += 3, target += 3) {
        uint32_t v = source[0] | (source[1] << 8) | (source[2] << 16);
        if (v != key) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
        }
    }
}

// One row of a stretched copy: columns holds the byte offset in the source row of each target pixel.
template <int bytesPerPixel>
void stretchRow(uint8_t* target, const uint8_t* source, const std::vector<int>& columns) {
    for (int offset : columns) {
        std::memcpy(target, source + offset, bytesPerPixel);
        target += bytesPerPixel;
    }
}

// The source position under the centre of target position i of count, in a source of sourceCount.
int underCentre(int i, int count, int sourceCount) {
    return static_cast<int>((int64_t(2) * i + 1) * sourceCount / (int64_t(2) * count));
}

}  // namespace

void fillPixels(PixelRect target, int bytesPerPixel, int width, int height, uint32_t pixel) {
    if (width <= 0 || height <= 0) return;
    if (bytesPerPixel == 3) {
        for (int y = 0; y < height; ++y) fillRow24(target.pixels + y * target.pitch, width, pixel);
        return;
    }
    if (bytesPerPixel == 4) {
        fillRows<4>(target, width, height, pixel);
    } else if (bytesPerPixel == 2) {
        fillRows<2>(target, width, height, pixel);
    } else {
        for (int y = 0; y < height; ++y)
            std::memset(target.pixels + y * target.pitch, static_cast<int>(pixel & 0xFF), static_cast<size_t>(width));
    }
}

void copyPixels(PixelRect target, ConstPixelRect source, int bytesPerPixel, int width, int height) {
    if (width <= 0 || height <= 0) return;
    size_t bytes = static_cast<size_t>(width) * bytesPerPixel;
    const uint8_t* sourceEnd = source.pixels + size_t(height - 1) * source.pitch + bytes;
    const uint8_t* targetEnd = target.pixels + size_t(height - 1) * target.pitch + bytes;
    bool overlap = target.pixels < sourceEnd && source.pixels < targetEnd;
    if (!overlap) {
        if (target.pitch == source.pitch && static_cast<size_t>(target.pitch) == bytes) {
            std::memcpy(target.pixels, source.pixels, bytes * height);
        } else {
            for (int y = 0; y < height; ++y) copyRow(target.pixels + y * target.pitch, source.pixels + y * source.pitch, bytes);
        }
        return;
    }
    // Rows are copied bottom-up when the target lies below the source, so that no row is overwritten
    // before it is read; within a row memmove handles the overlap.
    if (target.pixels > source.pixels) {
        for (int y = height - 1; y >= 0; --y)
            std::memmove(target.pixels + y * target.pitch, source.pixels + y * source.pitch, bytes);
    } else {
        for (int y = 0; y < height; ++y)
            std::memmove(target.pixels + y * target.pitch, source.pixels + y * source.pitch, bytes);
    }
}

void stretchPixels(PixelRect target, int targetWidth, int targetHeight, ConstPixelRect source, int sourceWidth,
                   int sourceHeight, int bytesPerPixel) {
    if (targetWidth <= 0 || targetHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
    if (targetWidth == sourceWidth && targetHeight == sourceHeight) {
        copyPixels(target, source, bytesPerPixel, targetWidth, targetHeight);
        return;
    }
    std::vector<int> columns(static_cast<size_t>(targetWidth));
    for (int x = 0; x < targetWidth; ++x) columns[x] = underCentre(x, targetWidth, sourceWidth) * bytesPerPixel;
    size_t rowBytes = size_t(targetWidth) * bytesPerPixel;
    int previous = -1;
    for (int y = 0; y < targetHeight; ++y) {
        uint8_t* row = target.pixels + y * target.pitch;
        int sourceY = underCentre(y, targetHeight, sourceHeight);
        if (sourceY == previous) {  // a row repeated when stretching: copied from the one above
            copyRow(row, row - target.pitch, rowBytes);
            continue;
        }
        const uint8_t* from = source.pixels + sourceY * source.pitch;
        switch (bytesPerPixel) {
            case 4: stretchRow<4>(row, from, columns); break;
            case 3: stretchRow<3>(row, from, columns); break;
            case 2: stretchRow<2>(row, from, columns); break;
            default: stretchRow<1>(row, from, columns); break;
        }
        previous = sourceY;
    }
}

void copyPixelsKeyed(PixelRect target, ConstPixelRect source, int bytesPerPixel, int width, int height,
                     uint32_t key) {
    if (width <= 0 || height <= 0) return;
    for (int y = 0; y < height; ++y) {
        uint8_t* t = target.pixels + y * target.pitch;
        const uint8_t* s = source.pixels + y * source.pitch;
        switch (bytesPerPixel) {
            case 4: copyRowKeyed<4>(t, s, width, key); break;
            case 2: copyRowKeyed<2>(t, s, width, key & 0xFFFF); break;
            case 3: copyRowKeyed24(t, s, width, key); break;
            default:
                for (int x = 0; x < width; ++x)
                    if (s[x] != (key & 0xFF)) t[x] = s[x];
                break;
        }
    }
}

namespace {

// Copies bytes (at least 1) between areas that do not overlap: 16-byte vectors, the last one placed to end
// exactly at the end (overlapping the one before), so that no byte-sized tail loop is needed.
inline void copySpanBytes(uint8_t* to, const uint8_t* from, size_t bytes) {
    if (bytes >= 1024) {
        std::memcpy(to, from, bytes);  // long runs: the C library's copy, tuned to the processor's caches
    } else if (bytes >= 16) {
        size_t i = copyBlocksOf64(to, from, bytes);
        for (; i + 16 < bytes; i += 16) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + bytes - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + bytes - 16)));
    } else if (bytes >= 8) {
        __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + bytes - 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), head);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + bytes - 8), tail);
    } else if (bytes >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + bytes - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + bytes - 4, &tail, 4);
    } else {
        for (size_t i = 0; i < bytes; ++i) to[i] = from[i];
    }
}

// Every span of the rows, whole: the common case of a sprite not cut by the edges of the viewport. One
// pass over the spans, without a loop over rows, so that transparent rows cost nothing.
void copyWholeSpans(PixelRect target, ConstPixelRect source, const PixelSpan* span, const PixelSpan* end, int top) {
    for (; span < end; ++span) {
        int row = span->row - top;
        copySpanBytes(target.pixels + row * target.pitch + span->start,
                      source.pixels + row * source.pitch + span->start, size_t(span->end - span->start));
    }
}

// The parts of the spans between bytes left and right of each row.
void copyClippedSpans(PixelRect target, ConstPixelRect source, const PixelSpan* span, const PixelSpan* end, int left,
                      int top, int right) {
    for (; span < end; ++span) {
        int start = std::max(span->start, left), stop = std::min(span->end, right);
        if (start >= stop) continue;
        int row = span->row - top;
        copySpanBytes(target.pixels + row * target.pitch + (start - left),
                      source.pixels + row * source.pitch + (start - left), size_t(stop - start));
    }
}

template <int bytesPerPixel>
inline uint32_t rawPixel(const uint8_t* at) {
    uint32_t v = 0;
    std::memcpy(&v, at, bytesPerPixel);
    return v;
}

template <int bytesPerPixel>
void findSpans(const uint8_t* row, int y, int width, uint32_t key, std::vector<PixelSpan>& spans) {
    int x = 0;
    while (x < width) {
        while (x < width && rawPixel<bytesPerPixel>(row + x * bytesPerPixel) == key) ++x;
        if (x == width) break;
        int start = x;
        while (x < width && rawPixel<bytesPerPixel>(row + x * bytesPerPixel) != key) ++x;
        spans.push_back({y, start * bytesPerPixel, x * bytesPerPixel});
    }
}

}  // namespace

void findOpaqueSpans(const uint8_t* row, int y, int bytesPerPixel, int width, uint32_t key,
                     std::vector<PixelSpan>& spans) {
    switch (bytesPerPixel) {
        case 4: findSpans<4>(row, y, width, key, spans); break;
        case 3: findSpans<3>(row, y, width, key & 0xFFFFFF, spans); break;
        case 2: findSpans<2>(row, y, width, key & 0xFFFF, spans); break;
        default: findSpans<1>(row, y, width, key & 0xFF, spans); break;
    }
}

void copyPixelSpans(PixelRect target, ConstPixelRect source, SpanRows rows, int left, int top, int bytes, int height) {
    if (bytes <= 0 || height <= 0) return;
    const PixelSpan* first = rows.spans + rows.first[top];
    const PixelSpan* end = rows.spans + rows.first[top + height];
    // Spans never reach past their row: an area across whole rows needs no clipping of them.
    if (left == 0 && bytes >= rows.rowBytes)
        copyWholeSpans(target, source, first, end, top);
    else
        copyClippedSpans(target, source, first, end, left, top, left + bytes);
}
