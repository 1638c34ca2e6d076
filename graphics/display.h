// The open display: the front and back buffers in the display's pixel format, the live canvases, fonts and
// movies made for it, its default font and its gamma ramps.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/handle_table.h"
#include "graphics/pixel_format.h"

class Canvas;
class Movie;
struct Font;

class GraphicsDisplay {
public:
    // Windowed displays draw front and back buffer into the same pixels: framePixels where given (memory the
    // window shows from, Canvas::pitchFor bytes a row), else pixels of their own. Full-screen ones flip
    // between two buffers. Null when the buffers cannot be made. The default font is rasterised when it is
    // first used.
    static GraphicsDisplay* create(int width, int height, const PixelFormat& format, bool flipping,
                                   std::shared_ptr<uint8_t> framePixels = nullptr);
    ~GraphicsDisplay();
    GraphicsDisplay(const GraphicsDisplay&) = delete;
    GraphicsDisplay& operator=(const GraphicsDisplay&) = delete;

    Canvas* frontCanvas() const { return front_; }
    Canvas* backCanvas() const { return back_; }
    Font* defaultFont() const { return defaultFont_; }
    int width() const;
    int height() const;
    const PixelFormat& format() const { return format_; }
    bool flipping() const { return flipping_; }
    // Bytes of pixels held by the buffers and canvases.
    int64_t pixelBytes() const;

    // A new canvas in the display's format, cleared to black; null when it cannot be made.
    Canvas* createCanvas(int width, int height, int flags = 0);
    // Takes ownership of a canvas made elsewhere in the display's format (a loaded picture).
    Canvas* adoptCanvas(Canvas* canvas);
    void freeCanvas(Canvas* canvas);
    // The canvas if it is one of the display's (a buffer or a live canvas), else null. Buffer arguments are
    // checked with it many times a frame, often with the same image buffer: the last one found is
    // remembered, so that a repeated handle costs a comparison.
    Canvas* verifyCanvas(Canvas* canvas) const;

    Font* loadFont(const std::string& name, int height, int style);
    Font* verifyFont(Font* font) const;
    void freeFont(Font* font);

    // Movies play into this display's buffers and close with it. Null when the movie cannot be opened.
    Movie* openMovie(const std::string& programPath);
    Movie* verifyMovie(Movie* movie) const;
    void closeMovie(Movie* movie);  // nothing for a movie that is not open

    // Full-screen flipping: the back buffer's pixels become the front's and the other way round.
    void flipBuffers();

    // Gamma ramps: 256 entries of 16 bits per channel, the identity until changed.
    void setGamma(int sourceRed, int sourceGreen, int sourceBlue, float red, float green, float blue);
    uint16_t* gammaRamp(int channel) { return gamma_[channel]; }
    float gammaEntry(int channel, int index) const;

private:
    GraphicsDisplay(const PixelFormat& format, bool flipping);

    PixelFormat format_;
    bool flipping_;
    Canvas* front_ = nullptr;
    Canvas* back_ = nullptr;
    Font* defaultFont_ = nullptr;
    HandleTable<Canvas> canvases_;
    mutable Canvas* lastVerified_ = nullptr;  // a live canvas, or null
    HandleTable<Font> fonts_;
    HandleTable<Movie> movies_;
    uint16_t gamma_[3][256];
};
