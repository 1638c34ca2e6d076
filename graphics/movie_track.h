// The decoder of one track of a movie: packets from the container go in, frames come out, damaged packets
// and frames are passed over, and the frames the decoder still holds come out once the file has ended.
#pragma once
#include <memory>

#include "graphics/movie_container.h"

struct AVCodecContext;
struct AVFrame;
struct AVStream;

class MovieTrack {
public:
    enum Result { Decoded, NoneYet, Ended };

    // Null when the container has no such track or its decoder cannot be opened.
    static std::unique_ptr<MovieTrack> open(MovieContainer& container, MovieContainer::Track track);
    ~MovieTrack();
    MovieTrack(const MovieTrack&) = delete;
    MovieTrack& operator=(const MovieTrack&) = delete;

    AVCodecContext* codec() const { return codec_; }
    AVStream* stream() const { return container_.stream(track_); }
    // The next frame into frame: NoneYet when this call's share of the file is read without one.
    Result decode(AVFrame* frame);

private:
    MovieTrack(MovieContainer& container, MovieContainer::Track track, AVCodecContext* codec)
        : container_(container), track_(track), codec_(codec) {}

    MovieContainer& container_;
    MovieContainer::Track track_;
    AVCodecContext* codec_;
    bool flushing_ = false;  // the file has ended; the decoder gives what it still holds
    bool ended_ = false;
};
