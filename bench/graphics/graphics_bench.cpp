// Speed of the drawing and collision commands against the strongest fair references, side by side in one
// process (rounds alternate, medians of CPU time: support/side_by_side.h), in a 640 x 480 32-bit buffer:
// - Rect (a solid fill) against memset of the same rows and SDL_FillRect;
// - DrawBlock against memcpy of the same rows and SDL's plain blit;
// - DrawImage (keyed) against SDL's colour-key blit, plain and RLE-accelerated, and against memcpy of each
//   row's opaque bytes (one call per row: the least a keyed copy has to move);
// - DrawImage of sprites lying partly outside the buffer (clipped) against SDL's RLE blit;
// - DrawImage of sixteen sprites in turn (each handle looked up in full) against SDL's colour-key blit;
// - ImagesCollide and ImageRectCollide against a bare bitmask test (each sprite's solid pixels as rows of
//   64-bit words made beforehand; a test shifts and ANDs the overlapping rows and stops at the first hit),
//   with the words in general registers and in SSE2 registers (the faster of the two is the bar).
// Sprites are filled ellipses on the mask colour, as game sprites are, at 32 x 32, 64 x 48 and 640 x 480.
// Pictures and hit counts of the two sides are compared. Ratios are reference time / our time: above 1
// means ours is faster.
#include <SDL2/SDL.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"
#include "support/side_by_side.h"

namespace {

constexpr int bufferWidth = 640, bufferHeight = 480;
constexpr int placesPerBatch = 64;

struct Place {
    int x, y;
};

// A sprite as an image of ours and an SDL surface with the same pixels.
struct Sprite {
    int image = 0;
    Canvas* frame = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    std::vector<int> opaqueBytes;  // per row

    Sprite(int w, int h) : width(w), height(h) {
        image = CreateImage(w, h, 1);
        frame = fromHandle<Image>(image)->frames[0];
        frame->lock();
        for (int y = 0; y < h; ++y) {
            int opaque = 0;
            for (int x = 0; x < w; ++x) {
                int64_t dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
                bool inside = dx * dx * h * h + dy * dy * w * w < int64_t(w) * w * h * h;
                frame->setPixelFast(x, y, inside ? 0xFF404040u | (uint32_t(x * 2654435761u + y * 40503u) >> 8) : 0xFF000000);
                opaque += inside;
            }
            opaqueBytes.push_back(opaque * 4);
        }
        frame->unlock();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, frame->pixelAddress(0, y), size_t(w) * 4);
    }
    ~Sprite() {
        SDL_FreeSurface(surface);
        FreeImage(image);
    }
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
};

// Places wholly inside the buffer, spread so that no alignment is favoured.
std::vector<Place> placesInside(int w, int h) {
    std::vector<Place> places;
    for (int i = 0; i < placesPerBatch; ++i)
        places.push_back({(i * 37) % (bufferWidth - w + 1), (i * 53) % (bufferHeight - h + 1)});
    return places;
}

// Places where a third or more of the sprite lies outside one edge of the buffer or another.
std::vector<Place> placesAcrossEdges(int w, int h) {
    std::vector<Place> places;
    for (int i = 0; i < placesPerBatch; ++i) {
        int x = (i * 37) % (bufferWidth - w + 1), y = (i * 53) % (bufferHeight - h + 1);
        switch (i % 4) {
            case 0: x = -w / 3; break;
            case 1: x = bufferWidth - 2 * w / 3; break;
            case 2: y = -h / 3; break;
            default: y = bufferHeight - 2 * h / 3; break;
        }
        places.push_back({x, y});
    }
    return places;
}

// The buffer of ours and SDL's, both starting from the same picture before a comparison.
struct Targets {
    Canvas& canvas;
    SDL_Surface* surface;
    std::vector<uint8_t> plain;  // for the memory references

    Targets()
        : canvas(*gfx.display->frontCanvas()),
          surface(SDL_CreateRGBSurfaceWithFormat(0, bufferWidth, bufferHeight, 32, SDL_PIXELFORMAT_RGB888)),
          plain(size_t(bufferWidth) * bufferHeight * 4) {}
    ~Targets() { SDL_FreeSurface(surface); }

    void clear() {
        for (int y = 0; y < bufferHeight; ++y)
            for (int x = 0; x < bufferWidth; ++x) {
                uint32_t p = uint32_t(x * 3 + y * 5) & 0x00FFFFFF;
                std::memcpy(canvas.pixelAddress(x, y), &p, 4);
                std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, &p, 4);
            }
    }
    bool same() const {
        for (int y = 0; y < bufferHeight; ++y)
            if (std::memcmp(canvas.pixelAddress(0, y), static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                            size_t(bufferWidth) * 4) != 0)
                return false;
        return true;
    }
    uint8_t* plainAt(const Place& p) { return plain.data() + (size_t(p.y) * bufferWidth + p.x) * 4; }
};

void printHeader() {
    std::printf("%-22s %-8s %10s   %-30s %10s %8s  %s\n", "operation", "size", "ours ns", "reference", "ref ns",
                "ref/ours", "check");
}

void printLine(const char* operation, const Sprite& s, double ours, const char* reference, double theirs, const char* check) {
    char size[16];
    std::snprintf(size, sizeof size, "%dx%d", s.width, s.height);
    std::printf("%-22s %-8s %10.1f   %-30s %10.1f %8.2f  %s\n", operation, size, ours, reference, theirs, theirs / ours, check);
}

// Ours against several references; each batch does one operation per place.
void compare(const char* operation, const Sprite& s, const std::function<void()>& ours,
             const std::vector<std::pair<const char*, std::function<void()>>>& references, const char* check) {
    std::vector<std::function<void()>> batches{ours};
    for (const auto& r : references) batches.push_back(r.second);
    std::vector<double> ns = sideBySide(batches);
    for (size_t i = 0; i < references.size(); ++i)
        printLine(i == 0 ? operation : "", s, ns[0] / placesPerBatch, references[i].first, ns[i + 1] / placesPerBatch,
                  i == 0 ? check : "");
}

// Runs ours and SDL's once from the same picture and compares the results.
const char* pictureCheck(Targets& t, const std::function<void()>& ours, const std::function<void()>& sdl) {
    t.clear();
    ours();
    sdl();
    return t.same() ? "same picture as SDL" : "PICTURE DIFFERS FROM SDL";
}

void benchmarkDrawing(Targets& t, int w, int h) {
    Sprite s(w, h);
    std::vector<Place> inside = placesInside(w, h), across = placesAcrossEdges(w, h);
    auto sdlBlits = [&t, &s](const std::vector<Place>& places) {
        return [&t, &s, &places] {
            for (const Place& p : places) {
                SDL_Rect to{p.x, p.y, s.width, s.height};
                SDL_BlitSurface(s.surface, nullptr, t.surface, &to);
            }
        };
    };

    // Solid fills.
    setCurrentBuffer(&t.canvas);
    Color(0x33, 0x66, 0x99);
    auto rects = [&] {
        for (const Place& p : inside) Rect(p.x, p.y, w, h, 1);
    };
    auto sdlFills = [&] {
        for (const Place& p : inside) {
            SDL_Rect r{p.x, p.y, w, h};
            SDL_FillRect(t.surface, &r, 0x00336699);
        }
    };
    auto memsets = [&] {
        for (const Place& p : inside)
            for (int y = 0; y < h; ++y) std::memset(t.plainAt(p) + size_t(y) * bufferWidth * 4, 0x66, size_t(w) * 4);
    };
    const char* check = pictureCheck(t, rects, sdlFills);
    compare("Rect (solid fill)", s, rects, {{"memset rows", memsets}, {"SDL_FillRect", sdlFills}}, check);

    // Solid copies.
    auto blocks = [&] {
        for (const Place& p : inside) DrawBlock(s.image, p.x, p.y, 0);
    };
    auto memcpys = [&] {
        for (const Place& p : inside)
            for (int y = 0; y < h; ++y)
                std::memcpy(t.plainAt(p) + size_t(y) * bufferWidth * 4, s.frame->pixelAddress(0, y), size_t(w) * 4);
    };
    SDL_SetColorKey(s.surface, SDL_FALSE, 0);
    check = pictureCheck(t, blocks, sdlBlits(inside));
    compare("DrawBlock", s, blocks, {{"memcpy rows", memcpys}, {"SDL_BlitSurface plain", sdlBlits(inside)}}, check);

    // Keyed copies: SDL plain colour key, then RLE-accelerated.
    auto keyed = [&](const std::vector<Place>& places) {
        return [&places, &s] {
            for (const Place& p : places) DrawImage(s.image, p.x, p.y, 0);
        };
    };
    auto opaqueMemcpys = [&] {
        for (const Place& p : inside)
            for (int y = 0; y < h; ++y)
                std::memcpy(t.plainAt(p) + size_t(y) * bufferWidth * 4, s.frame->pixelAddress(0, y), size_t(s.opaqueBytes[y]));
    };
    SDL_SetColorKey(s.surface, SDL_TRUE, 0);
    check = pictureCheck(t, keyed(inside), sdlBlits(inside));
    std::vector<double> ns = sideBySide({keyed(inside), opaqueMemcpys, sdlBlits(inside)});
    SDL_SetSurfaceRLE(s.surface, 1);
    std::vector<double> rle = sideBySide({keyed(inside), sdlBlits(inside)});
    const char* rleCheck = pictureCheck(t, keyed(inside), sdlBlits(inside));
    printLine("DrawImage (keyed)", s, ns[0] / placesPerBatch, "memcpy of opaque bytes per row", ns[1] / placesPerBatch, check);
    printLine("", s, ns[0] / placesPerBatch, "SDL colour key", ns[2] / placesPerBatch, "");
    printLine("", s, rle[0] / placesPerBatch, "SDL colour key RLE", rle[1] / placesPerBatch, rleCheck);
    check = pictureCheck(t, keyed(across), sdlBlits(across));
    compare("DrawImage clipped", s, keyed(across), {{"SDL colour key RLE", sdlBlits(across)}}, check);
}

// Sixteen sprites drawn in turn, as a screen of varied tiles and aliens is: every handle differs from the
// last two, so each draw looks its image up in full.
void benchmarkManyImages(Targets& t) {
    constexpr int kinds = 16;
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (int i = 0; i < kinds; ++i) {
        sprites.push_back(std::make_unique<Sprite>(32, 32));
        SDL_SetColorKey(sprites.back()->surface, SDL_TRUE, 0);
    }
    std::vector<Place> inside = placesInside(32, 32);
    auto ours = [&] {
        for (size_t i = 0; i < inside.size(); ++i) DrawImage(sprites[i % kinds]->image, inside[i].x, inside[i].y, 0);
    };
    auto sdl = [&] {
        for (size_t i = 0; i < inside.size(); ++i) {
            SDL_Rect to{inside[i].x, inside[i].y, 32, 32};
            SDL_BlitSurface(sprites[i % kinds]->surface, nullptr, t.surface, &to);
        }
    };
    const char* check = pictureCheck(t, ours, sdl);
    compare("DrawImage 16 in turn", *sprites[0], ours, {{"SDL colour key", sdl}}, check);
}

// The bare bitmask test: each sprite's solid pixels as rows of 64-bit words (bit k of word j is column
// 64 j + k), made once.
struct BareMask {
    int width, height, words;
    std::vector<uint64_t> bits;

    explicit BareMask(Canvas& frame)
        : width(frame.width()), height(frame.height()), words((frame.width() + 63) / 64), bits(size_t(words) * height) {
        uint32_t key = frame.maskColor() & 0xFFFFFF;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((frame.getPixelFast(x, y) & 0xFFFFFF) != key) bits[size_t(y) * words + x / 64] |= uint64_t(1) << (x % 64);
    }
    const uint64_t* row(int y) const { return bits.data() + size_t(y) * words; }
};

// A 64-bit word of a bare mask row and the operations the bare tests need, in two forms: in a pair of
// general registers (what the compiler makes of uint64_t for this 32-bit target) and in an SSE2 register
// (one psllq a shift). Shifts are below 64.
struct RegisterWord {
    uint64_t bits;
    static RegisterWord load(const uint64_t* p) { return {*p}; }
    RegisterWord operator<<(int n) const { return {bits << n}; }
    RegisterWord operator>>(int n) const { return {bits >> n}; }
    RegisterWord operator&(RegisterWord o) const { return {bits & o.bits}; }
    RegisterWord operator|(RegisterWord o) const { return {bits | o.bits}; }
    explicit operator bool() const { return bits != 0; }
};

struct Sse2Word {
    __m128i bits;
    static Sse2Word load(const uint64_t* p) { return {_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))}; }
    Sse2Word operator<<(int n) const { return {_mm_sll_epi64(bits, _mm_cvtsi32_si128(n))}; }
    Sse2Word operator>>(int n) const { return {_mm_srl_epi64(bits, _mm_cvtsi32_si128(n))}; }
    Sse2Word operator&(Sse2Word o) const { return {_mm_and_si128(bits, o.bits)}; }
    Sse2Word operator|(Sse2Word o) const { return {_mm_or_si128(bits, o.bits)}; }
    explicit operator bool() const {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(bits, _mm_setzero_si128())) != 0xFFFF;
    }
};

// Two placed masks: the boxes first, then the overlapping rows, the right-hand mask's words shifted into
// line with the left-hand one's, the bits shifted out carried into the next word. Called, not inlined into
// the loop that calls it nor made again for the loop's constant arguments, as a command is.
template <class Word>
__attribute__((noipa)) bool bareCollide(const BareMask& a, int ax, int ay, const BareMask& b, int bx, int by) {
    if (bx >= ax + a.width || ax >= bx + b.width || by >= ay + a.height || ay >= by + b.height) return false;
    const BareMask *left = &a, *right = &b;
    int dx = bx - ax, dy = by - ay;
    if (dx < 0) {
        std::swap(left, right);
        dx = -dx;
        dy = -dy;
    }
    int leftTop = std::max(dy, 0), rightTop = std::max(-dy, 0);
    int rows = std::min(left->height - leftTop, right->height - rightTop);
    const uint64_t* l = left->row(leftTop);
    const uint64_t* rw = right->row(rightTop);
    if (left->words == 1 && right->words == 1) {  // sprites up to 64 wide: one shift and AND per row
        for (int r = 0; r < rows; ++r)
            if (Word::load(l + r) & (Word::load(rw + r) << dx)) return true;
        return false;
    }
    int first = dx / 64, shift = dx % 64;
    int words = std::min(left->words - first, right->words);
    bool spill = shift && first + words < left->words;  // right's last word reaches one more word of left
    for (int r = 0; r < rows; ++r) {
        const uint64_t* lr = left->row(leftTop + r) + first;
        const uint64_t* rr = right->row(rightTop + r);
        Word carry{};
        for (int j = 0; j < words; ++j) {
            Word w = Word::load(rr + j);
            if (Word::load(lr + j) & ((w << shift) | carry)) return true;
            carry = shift ? w >> (64 - shift) : Word{};
        }
        if (spill && (Word::load(lr + words) & carry)) return true;
    }
    return false;
}

// A placed mask against a rectangle: the rows inside it, each word masked to the columns inside it.
template <class Word>
__attribute__((noipa)) bool bareRectCollide(const BareMask& a, int ax, int ay, int rx, int ry, int rw, int rh) {
    int x0 = std::max(ax, rx) - ax, x1 = std::min(ax + a.width, rx + rw) - ax;
    int y0 = std::max(ay, ry) - ay, y1 = std::min(ay + a.height, ry + rh) - ay;
    if (x1 <= x0 || y1 <= y0) return false;
    int first = x0 / 64, last = (x1 - 1) / 64;
    const uint64_t all = ~uint64_t(0);
    const Word ones = Word::load(&all);
    Word head = ones << (x0 % 64), tail = ones >> (63 - (x1 - 1) % 64);
    if (first == last) head = head & tail;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* r = a.row(y);
        if (Word::load(r + first) & head) return true;
        if (first == last) continue;
        for (int j = first + 1; j < last; ++j)
            if (Word::load(r + j)) return true;
        if (Word::load(r + last) & tail) return true;
    }
    return false;
}

// The line of a comparison and its check: the hits of ours against those of each reference.
void printCollisions(const char* operation, const Sprite& s, const std::vector<double>& ns, double count,
                     const std::vector<int>& hits) {
    const char* references[] = {"bare bitmask test, registers", "bare bitmask test, SSE2"};
    for (size_t i = 1; i < ns.size(); ++i) {
        char check[64];
        std::snprintf(check, sizeof check, "%d of %d hit%s", hits[0], int(count),
                      hits[i] == hits[0] ? ", as bare" : ", BARE DIFFERS");
        printLine(i == 1 ? operation : "", s, ns[0] / count, references[i - 1], ns[i] / count, check);
    }
}

void benchmarkCollisions(int w, int h, int step) {
    Sprite a(w, h), b(w, h);
    BareMask bareA(*a.frame), bareB(*b.frame);
    std::vector<Place> offsets;
    for (int dy = -h - 2; dy <= h + 2; dy += step)
        for (int dx = -w - 2; dx <= w + 2; dx += step) offsets.push_back({dx, dy});
    const double count = double(offsets.size());
    std::vector<int> hits(3);
    // Each batch counts its hits: ours, then the bare test in registers and in SSE2.
    auto batch = [&](int side, auto test) {
        return [&, side, test] {
            int n = 0;
            for (const Place& o : offsets) n += test(o);
            hits[side] = n;
        };
    };
    std::vector<double> ns = sideBySide(
        {batch(0, [&](const Place& o) { return ImagesCollide(a.image, 100, 100, 0, b.image, 100 + o.x, 100 + o.y, 0); }),
         batch(1, [&](const Place& o) { return int(bareCollide<RegisterWord>(bareA, 100, 100, bareB, 100 + o.x, 100 + o.y)); }),
         batch(2, [&](const Place& o) { return int(bareCollide<Sse2Word>(bareA, 100, 100, bareB, 100 + o.x, 100 + o.y)); })});
    printCollisions("ImagesCollide", a, ns, count, hits);

    // Rectangles of a quarter of the sprite's size at the same offsets.
    const int rw = std::max(1, w / 4), rh = std::max(1, h / 4);
    auto rectAt = [&](const Place& o) { return Place{100 + o.x + w / 2, 100 + o.y + h / 2}; };
    ns = sideBySide(
        {batch(0, [&](const Place& o) { return ImageRectCollide(a.image, 100, 100, 0, rectAt(o).x, rectAt(o).y, rw, rh); }),
         batch(1, [&](const Place& o) { return int(bareRectCollide<RegisterWord>(bareA, 100, 100, rectAt(o).x, rectAt(o).y, rw, rh)); }),
         batch(2, [&](const Place& o) { return int(bareRectCollide<Sse2Word>(bareA, 100, 100, rectAt(o).x, rectAt(o).y, rw, rh)); })});
    printCollisions("ImageRectCollide", a, ns, count, hits);
}

}  // namespace

int main() {
    SDL_Init(0);
    gfx.display = GraphicsDisplay::create(bufferWidth, bufferHeight, PixelFormat::xrgb8888(), false);
    if (!gfx.display) {
        std::fprintf(stderr, "cannot make the display\n");
        return 1;
    }
    setCurrentBuffer(gfx.display->frontCanvas());
    std::printf("32-bit buffer of %dx%d; SDL %d.%d.%d software blits; per operation, medians of CPU time\n", bufferWidth,
                bufferHeight, SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    printHeader();
    {
        Targets targets;
        for (auto [w, h] : {std::pair{32, 32}, {64, 48}, {640, 480}}) benchmarkDrawing(targets, w, h);
        benchmarkManyImages(targets);
    }
    benchmarkCollisions(32, 32, 1);
    benchmarkCollisions(64, 48, 2);
    benchmarkCollisions(160, 120, 5);
    freeAllImages();
    delete gfx.display;
    SDL_Quit();
    return 0;
}
