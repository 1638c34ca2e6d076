// A movie played into the buffers of a display: its video decodes into a frame canvas of the movie's size,
// and each draw shows the frame due at that moment of the movie's clock, stretched into a rectangle. The
// decoding is done by the draws themselves, on the program's thread; the sound track plays through the
// sound engine, kept a little ahead by the same draws. The display keeps the set of its live movies.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/rect.h"

class Canvas;
class GraphicsDisplay;
class MovieContainer;
class MovieSound;
class MovieVideo;

class Movie {
public:
    // Null when the file is missing or unreadable, is no movie of a known format, has no video track that
    // decodes, or its frame canvas cannot be made. The movie's clock starts here.
    static Movie* open(GraphicsDisplay& display, const std::string& programPath);
    ~Movie();  // its sound stops and its frame canvas goes back to the display
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    bool playing() const { return playing_; }
    const IntRect& frameRect() const { return frameRect_; }

    // Shows the frame due now, stretched to the rectangle (x, y, x + width, y + height) of target in its
    // own coordinates (no origin, no viewport); a rectangle not inside target draws nothing. When the
    // movie is over or fails, playing ends instead and nothing is drawn. Returns playing.
    bool draw(Canvas& target, int x, int y, int width, int height);

private:
    explicit Movie(GraphicsDisplay& display);
    // Milliseconds of movie time since the movie opened, on the run's clock (the one MilliSecs reads).
    int64_t elapsed() const;
    // Converts the current frame into the frame canvas unless it is there already; false when it cannot be.
    bool showCurrentFrame();
    void stop();

    bool playing_ = true;
    IntRect frameRect_;
    GraphicsDisplay& display_;
    Canvas* frameCanvas_ = nullptr;
    bool frameShown_ = false;  // frameCanvas_ holds the current frame
    std::unique_ptr<MovieContainer> container_;
    std::unique_ptr<MovieVideo> video_;
    std::unique_ptr<MovieSound> sound_;
    uint64_t clockStart_ = 0;  // microseconds on the run's clock
};
