/*
 * GraphicsDisplay owns a display's front and back canvases and keeps tables of the canvases, fonts
 * and movies made for it. Objects passed in from the program are checked against those tables, so
 * a stale or foreign pointer reads as null. Freeing a font moves every canvas that used it back to
 * the default font, which is never freed. The destructor closes movies, then fonts, then canvases,
 * then the two buffers. Gamma is held as three 16-bit ramps of 256 entries.
 */
#include "graphics/display.h"

#include <algorithm>

#include "graphics/canvas.h"
#include "graphics/font.h"
#include "graphics/movie.h"
#include "graphics/primitives.h"

// Identity ramp: i*257 maps 0..255 onto 0..65535, so 255 gives 65535 and 128 gives 32896.
GraphicsDisplay::GraphicsDisplay(const PixelFormat& format, bool flipping) : format_(format), flipping_(flipping) {
    for (auto& ramp : gamma_)
        for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint16_t>(i * 257);
}

GraphicsDisplay* GraphicsDisplay::create(int width, int height, const PixelFormat& format, bool flipping,
                                         std::shared_ptr<uint8_t> framePixels) {
    auto* display = new GraphicsDisplay(format, flipping);
    // A windowed display given frame pixels draws straight into them; the back buffer then shares
    // the front's pixels, while flipping displays get two separate buffers.
    display->front_ = framePixels && !flipping ? Canvas::createOver(width, height, format, std::move(framePixels))
                                               : Canvas::create(width, height, format);
    if (display->front_) {
        display->back_ = flipping ? Canvas::create(width, height, format)
                                  : Canvas::createSharing(*display->front_);
    }
    // A failed front buffer also leaves back_ null, so this one check covers both.
    if (!display->back_) {
        delete display;
        return nullptr;
    }
    display->defaultFont_ = deferredFont(*display, "courier", 12, 0);
    // Listed in the font table so that verifyFont accepts the default font like any loaded one.
    display->fonts_.add(display->defaultFont_);
    display->front_->setFont(display->defaultFont_);
    display->back_->setFont(display->defaultFont_);
    return display;
}

GraphicsDisplay::~GraphicsDisplay() {
    while (Movie* movie = movies_.first()) closeMovie(movie);
    for (Font* font : fonts_) delete font;  // their canvases go with the canvas set
    for (Canvas* canvas : canvases_) delete canvas;
    delete back_;
    delete front_;
}

int GraphicsDisplay::width() const { return front_->width(); }
int GraphicsDisplay::height() const { return front_->height(); }

int64_t GraphicsDisplay::pixelBytes() const {
    auto bytes = [](const Canvas* c) { return int64_t(c->pitch()) * c->height(); };
    // The back buffer counts only when flipping, since otherwise it shares the front's pixels; a
    // buffer with a pitch of 2560 and 480 rows counts 1,228,800 bytes.
    int64_t total = bytes(front_) + (flipping_ ? bytes(back_) : 0);
    for (const Canvas* canvas : canvases_) total += bytes(canvas);
    return total;
}

Canvas* GraphicsDisplay::createCanvas(int width, int height, int flags) {
    Canvas* canvas = Canvas::create(width, height, format_, flags);
    if (!canvas) return nullptr;
    canvas->setFont(defaultFont_);
    canvases_.add(canvas);
    canvas->setClsColor(0);
    // The clear colour 0 leaves the new canvas black.
    clearViewport(*canvas);
    return canvas;
}

Canvas* GraphicsDisplay::adoptCanvas(Canvas* canvas) {
    if (canvas) {
        canvas->setFont(defaultFont_);
        canvases_.add(canvas);
    }
    return canvas;
}

void GraphicsDisplay::freeCanvas(Canvas* canvas) {
    // A pointer not in the table is ignored; the cache is cleared so that a freed address is not
    // accepted later.
    if (!canvases_.remove(canvas)) return;
    if (canvas == lastVerified_) lastVerified_ = nullptr;
    delete canvas;
}

Canvas* GraphicsDisplay::verifyCanvas(Canvas* canvas) const {
    if (!canvas) return nullptr;
    // The buffers and the last canvas found pass without a table search.
    if (canvas == front_ || canvas == back_ || canvas == lastVerified_) return canvas;
    if (!canvases_.contains(canvas)) return nullptr;
    lastVerified_ = canvas;
    return canvas;
}

Font* GraphicsDisplay::loadFont(const std::string& name, int height, int style) {
    Font* font = rasteriseFont(*this, name, height, style);
    if (font) fonts_.add(font);
    return font;
}

Font* GraphicsDisplay::verifyFont(Font* font) const { return fonts_.contains(font) ? font : nullptr; }

void GraphicsDisplay::freeFont(Font* font) {
    // The default font stays as long as the display: every canvas falls back on it.
    if (font == defaultFont_ || !fonts_.remove(font)) return;
    for (Canvas* canvas : canvases_)
        if (canvas->font() == font) canvas->setFont(defaultFont_);
    for (Canvas* buffer : {front_, back_})
        if (buffer->font() == font) buffer->setFont(defaultFont_);
    // The font's scratch and atlas canvases are freed through the canvas table before the font
    // itself.
    freeCanvas(font->scratch);
    freeCanvas(font->atlas);
    delete font;
}

Movie* GraphicsDisplay::openMovie(const std::string& programPath) {
    Movie* movie = Movie::open(*this, programPath);
    if (movie) movies_.add(movie);
    return movie;
}

Movie* GraphicsDisplay::verifyMovie(Movie* movie) const { return movies_.contains(movie) ? movie : nullptr; }

void GraphicsDisplay::closeMovie(Movie* movie) {
    if (movies_.remove(movie)) delete movie;
}

void GraphicsDisplay::flipBuffers() {
    // Windowed displays share one set of pixels, so there is nothing to swap.
    if (flipping_) front_->swapPixels(*back_);
}

void GraphicsDisplay::setGamma(int sourceRed, int sourceGreen, int sourceBlue, float red, float green, float blue) {
    // Clamped to 0..255 and then scaled: 128.0 becomes 32896, and 300.0 becomes 65535.
    auto entry = [](float value) { return static_cast<uint16_t>(std::clamp(value, 0.0f, 255.0f) * 257.0f); };
    // Source indices are masked to 0..255, so 256 writes entry 0 and -1 writes entry 255.
    gamma_[0][sourceRed & 255] = entry(red);
    gamma_[1][sourceGreen & 255] = entry(green);
    gamma_[2][sourceBlue & 255] = entry(blue);
}

float GraphicsDisplay::gammaEntry(int channel, int index) const {
    // The inverse of setGamma's scaling: 32896 reads back as 128.0.
    return static_cast<float>(gamma_[channel][index & 255]) / 257.0f;
}
