// A frame whose pixels the X server reads from this process's memory (the X shared-memory extension): a
// window display shown at its own size draws straight into these pixels, and showing a frame is one
// request to the server, with no copy of the frame on the program's side.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>

class X11Frame {
public:
    // Null unless the window is on an X server of this machine that shares memory and shows 32-bit pixels
    // with red, green and blue at bits 16, 8 and 0 of a little-endian pixel. Rows are pitch bytes apart.
    static std::unique_ptr<X11Frame> open(SDL_Window* window, int width, int height, int pitch);
    ~X11Frame();
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    // The pixels, zeroed at first; they stay valid for as long as any holder of the pointer keeps it,
    // whatever becomes of the frame, the window or the connection to the server.
    const std::shared_ptr<uint8_t>& pixels() const { return pixels_; }
    // Shows the pixels at the window's top left corner; returns once the server has read them, so that
    // drawing may go on at once. False when the window is gone.
    bool show();

private:
    struct Connection;
    X11Frame(std::unique_ptr<Connection> connection, std::shared_ptr<uint8_t> pixels);

    std::unique_ptr<Connection> connection_;
    std::shared_ptr<uint8_t> pixels_;
};
