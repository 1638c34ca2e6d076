// A movie's video track: decodes frames in order as the movie's clock moves on, keeps the frame due now and
// the one after it, and converts the frame due into a canvas.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/movie_track.h"

struct AVFrame;
struct SwsContext;
class Canvas;

class MovieVideo {
public:
    // Decodes the first frame; null when the track's codec cannot be opened or gives no frame.
    static std::unique_ptr<MovieVideo> open(MovieContainer& container);
    ~MovieVideo();
    MovieVideo(const MovieVideo&) = delete;
    MovieVideo& operator=(const MovieVideo&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Makes the frame due at milliseconds of movie time current: the last frame whose time has come (the
    // first frame's time counts as 0). True when the current frame changed.
    bool advanceTo(int64_t milliseconds);
    // No frame follows the current one and its time is over.
    bool over(int64_t milliseconds) const;
    // The current frame, scaled to the canvas's size, in its pixel format; false when it cannot be.
    bool convertInto(Canvas& canvas);

private:
    explicit MovieVideo(std::unique_ptr<MovieTrack> track);
    // Decodes the frame after the current one into next_; false when there is none (yet).
    bool decodeNext();
    void stamp(const AVFrame* frame);

    std::unique_ptr<MovieTrack> track_;
    SwsContext* scaler_ = nullptr;
    AVFrame* current_;
    AVFrame* next_;
    bool haveNext_ = false;
    bool ended_ = false;  // no frame follows the last one decoded
    int width_ = 0, height_ = 0;
    // Milliseconds of movie time: when each frame is due, and when its time is over.
    int64_t currentTime_ = 0, currentEnd_ = 0;
    int64_t nextTime_ = 0, nextEnd_ = 0;
    int64_t startTimestamp_ = 0;  // the movie's start in the track's time base
    int defaultDuration_ = 40;    // milliseconds of a frame that does not say
};
