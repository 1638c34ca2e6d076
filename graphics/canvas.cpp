/*
 * Canvas holds its pixel memory through a shared_ptr, so canvases made by createSharing see and
 * keep alive the same pixels. Two derived structures follow the pixels: an optional cache of
 * opaque spans and a collision mask. Writers report changes through markModified, and lock/unlock
 * count nested locks so the outermost unlock can bring the mask up to date. blit clips the
 * destination to the viewport and the source to its bounds, then picks a converting, solid, span
 * or keyed copy.
 */
#include "graphics/canvas.h"

#include <cstdlib>
#include <cstring>

#include "graphics/blitters.h"

namespace {

bool sameLayout(const PixelFormat& a, const PixelFormat& b) {
    return a.depth == b.depth && a.alphaMask == b.alphaMask && a.redMask == b.redMask &&
           a.greenMask == b.greenMask && a.blueMask == b.blueMask;
}

}  // namespace

int64_t Canvas::pitchFor(int width, const PixelFormat& format) {
    // Rows are rounded up to 16 bytes for the aligned vector stores of the fills: width 10 at 3
    // bytes gives 30, padded to 32.
    return (int64_t(width) * format.bytesPerPixel + 15) & ~int64_t(15);
}

int64_t Canvas::footprint(int width, int height, const PixelFormat& format) {
    int64_t pitch = pitchFor(width, format);
    // A pitch already over the limit returns limit + 1, so create rejects it without multiplying
    // by height.
    if (pitch > largestPictureBytes) return largestPictureBytes + 1;
    return pitch * height + int64_t(sizeof(Canvas));
}

Canvas* Canvas::create(int width, int height, const PixelFormat& format, int flags) {
    if (width <= 0 || height <= 0 || footprint(width, height, format) > largestPictureBytes) return nullptr;
    int64_t pitch = pitchFor(width, format);
    int64_t bytes = pitch * height;
    // bytes is a multiple of 16, as aligned_alloc requires; std::free releases it when the last
    // sharer goes.
    auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(16, static_cast<size_t>(bytes)));
    if (!pixels) return nullptr;
    std::memset(pixels, 0, static_cast<size_t>(bytes));
    return new Canvas(width, height, format, flags, std::shared_ptr<uint8_t>(pixels, std::free), static_cast<int>(pitch));
}

Canvas* Canvas::createOver(int width, int height, const PixelFormat& format, std::shared_ptr<uint8_t> pixels) {
    if (width <= 0 || height <= 0 || !pixels || footprint(width, height, format) > largestPictureBytes) return nullptr;
    int pitch = static_cast<int>(pitchFor(width, format));
    // The caller's memory must hold at least pitch * height bytes; it is cleared, and the flags
    // are zero.
    std::memset(pixels.get(), 0, size_t(pitch) * height);
    return new Canvas(width, height, format, 0, std::move(pixels), pitch);
}

Canvas* Canvas::createSharing(const Canvas& owner) {
    // Writes through either canvas show in both.
    return new Canvas(owner.width(), owner.height(), owner.format_, owner.flags_, owner.memory_, owner.pitch_);
}

Canvas::Canvas(int width, int height, const PixelFormat& format, int flags, std::shared_ptr<uint8_t> memory, int pitch)
    : flags_(flags),
      format_(format),
      memory_(std::move(memory)),
      pixels_(memory_.get()),
      pitch_(pitch),
      mask_(width, height),
      bounds_{0, 0, width, height},
      viewport_{0, 0, width, height} {
    maskPixel_ = format_.toPixel(0x00000000);
    // setColor forces full alpha, so the draw colour starts as opaque white.
    setColor(0xFFFFFFFF);
    setClsColor(0xFF000000);
}

Canvas::~Canvas() = default;

bool Canvas::lock() {
    // Only the outermost lock records the modification count.
    if (lockCount_++ == 0) modCountAtLock_ = modCount_;
    return true;
}

void Canvas::unlock() {
    // The count says only that something changed, not where, so the mask is updated over the whole
    // canvas. An unlock without a lock leaves the count at zero.
    if (lockCount_ == 1 && modCount_ != modCountAtLock_ && mask_.built()) updateMask(bounds_);
    if (lockCount_ > 0) --lockCount_;
}

void Canvas::markModified(const IntRect& rect) {
    ++modCount_;
    if (spans_) spans_->rowsChanged(rect.top, rect.bottom);
    if (mask_.built()) updateMask(rect);
}

void Canvas::keepOpaqueSpans() {
    if (!spans_) spans_ = std::make_unique<OpaqueSpans>(width(), height());
    spans_->refresh(pixels_, pitch_, format_.bytesPerPixel, maskPixel_);
}

bool Canvas::setViewport(int x, int y, int width, int height) {
    IntRect wanted = IntRect::sized(x, y, width, height);
    // An empty request, or one wholly outside the canvas, leaves an empty viewport.
    if (wanted.empty() || !wanted.overlaps(bounds_)) {
        viewport_ = IntRect{};
        return false;
    }
    viewport_ = wanted.intersect(bounds_);
    return true;
}

void Canvas::setColor(uint32_t argb) {
    // Example: 0x123456 is stored as 0xFF123456.
    colorArgb_ = argb | 0xFF000000;
    colorPixel_ = format_.toPixel(colorArgb_);
}

void Canvas::fill(const IntRect& rect, uint32_t pixel) {
    IntRect r = rect.intersect(bounds_);
    if (r.empty()) return;
    // Only the span cache is told here; modCount_ and the mask are left as they are.
    if (spans_) spans_->rowsChanged(r.top, r.bottom);
    fillPixels({pixels_ + r.top * pitch_ + r.left * format_.bytesPerPixel, pitch_}, format_.bytesPerPixel,
               r.width(), r.height(), pixel);
}

void Canvas::blit(int x, int y, const Canvas& source, int sourceX, int sourceY, int width, int height,
                  bool solid) {
    // The origin moves the destination and the source's handle pulls it back: x 10, origin 5,
    // handle 3 gives 12.
    IntRect d = IntRect::sized(x + originX_ - source.handleX_, y + originY_ - source.handleY_, width, height);
    IntRect s = IntRect::sized(sourceX, sourceY, width, height);
    // Each rectangle is clipped in turn, trimming its partner alike, so both keep one size.
    if (!clipWithPartner(d, viewport_, s)) return;
    if (!clipWithPartner(s, source.bounds_, d)) return;
    int bpp = format_.bytesPerPixel;
    const uint8_t* from = source.pixels_ + s.top * source.pitch_ + s.left * source.format_.bytesPerPixel;
    uint8_t* to = pixels_ + d.top * pitch_ + d.left * bpp;
    if (!sameLayout(format_, source.format_)) {
        // Canvases of one display share its format; anything else converts pixel by pixel.
        for (int row = 0; row < d.height(); ++row)
            for (int col = 0; col < d.width(); ++col) {
                const uint8_t* p = from + row * source.pitch_ + col * source.format_.bytesPerPixel;
                // Transparency compares raw source pixels with the source's mask pixel, before
                // conversion.
                if (!solid && source.format_.readRaw(p) == source.maskPixel_) continue;
                format_.store(to + row * pitch_ + col * bpp, source.format_.load(p));
            }
    } else if (solid) {
        copyPixels({to, pitch_}, {from, source.pitch_}, bpp, d.width(), d.height());
    } else {
        // A keyed copy within one canvas reads the whole source area before writing.
        std::vector<uint8_t> copy;
        ConstPixelRect read{from, source.pitch_};
        // rowBytes serves as the temporary buffer's pitch.
        if (&source == this && d.overlaps(s)) {
            int rowBytes = d.width() * bpp;
            copy.resize(static_cast<size_t>(rowBytes) * d.height());
            copyPixels({copy.data(), rowBytes}, read, bpp, d.width(), d.height());
            read = {copy.data(), rowBytes};
        }
        if (source.spans_) {
            // The spans are brought up to date before use; they are addressed by the source area's
            // left byte and top row.
            source.spans_->refresh(source.pixels_, source.pitch_, bpp, source.maskPixel_);
            copyPixelSpans({to, pitch_}, read, source.spans_->rows(), s.left * bpp, s.top, d.width() * bpp, d.height());
        } else {
            copyPixelsKeyed({to, pitch_}, read, bpp, d.width(), d.height(), source.maskPixel_);
        }
    }
    markModified(d);
}

void Canvas::prepareCollisionMask() {
    // The mask is built once from the mask colour's RGB part; its box is refreshed on every call.
    if (!mask_.built()) mask_.build(pixels_, pitch_, format_, maskColor() & 0x00FFFFFF);
    mask_.refreshBox();
}

void Canvas::updateMask(const IntRect& rect) { mask_.update(rect, pixels_, pitch_, format_, maskColor() & 0x00FFFFFF); }

void Canvas::swapPixels(Canvas& other) {
    // Only the memory, its address and the pitch change hands; the size, format and flags stay.
    // The spans of both canvases are then marked wholly changed and both masks updated.
    std::swap(memory_, other.memory_);
    std::swap(pixels_, other.pixels_);
    std::swap(pitch_, other.pitch_);
    for (Canvas* canvas : {this, &other})
        if (canvas->spans_) canvas->spans_->rowsChanged(0, canvas->height());
    updateMask(bounds_);
    other.updateMask(other.bounds_);
}
