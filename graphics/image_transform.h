// The frame transform behind ScaleImage, ResizeImage, RotateImage, TFormImage and LoadBuffer: a 2 x 2
// linear map about the frame's handle, computed by inverse mapping of every destination pixel centre with
// nearest or bilinear sampling, in single precision.
#pragma once

class Canvas;
class GraphicsDisplay;

// A point (x, y) relative to the handle goes to (a x + c y, b x + d y).
struct LinearMap {
    float a, b, c, d;
};

// A new canvas of the display the size of the transformed frame's bounding box (rounded outwards), with
// the handle where the source's handle went and the source's mask colour. Source pixels are read as
// ReadPixel reads them (origin added; outside the viewport the mask colour). Null, leaving everything as
// it was, when the map is singular or not finite, when the result would be less than one pixel wide or
// high, or when the canvas cannot be made.
Canvas* transformCanvas(GraphicsDisplay& display, Canvas& source, const LinearMap& map, int handleX, int handleY,
                        bool bilinear);
