// A picture being painted: 32-bit RGBA pixels with the drawing operations the generators need.
// Alpha 0 means "nothing here"; written files turn such pixels into black, the mask colour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

constexpr Rgb rgb(int r, int g, int b) { return Rgb{uint8_t(r), uint8_t(g), uint8_t(b)}; }
Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float factor);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    bool filled(int x, int y) const { return inside(x, y) && pixels_[index(x, y)].a != 0; }
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb c);
    void clear(int x, int y);
    // Paints c over the pixel with weight t (0–1); an empty pixel simply takes c when t >= 0.5.
    void blend(int x, int y, Rgb c, float t);

    void fillRect(int x, int y, int w, int h, Rgb c);
    void rect(int x, int y, int w, int h, Rgb c);
    void line(int x0, int y0, int x1, int y1, Rgb c);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgb c);
    void fillCircle(float cx, float cy, float r, Rgb c) { fillEllipse(cx, cy, r, r, c); }
    void fillPolygon(const std::vector<float>& xy, Rgb c);

    // Copies the filled pixels of src with its top left at (x, y); flipX mirrors it.
    void paste(const Canvas& src, int x, int y, bool flipX = false);
    Canvas crop(int x, int y, int w, int h) const;

private:
    struct Pixel {
        uint8_t r, g, b, a;
    };
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + std::size_t(x); }
    int width_ = 0, height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace assetgen
