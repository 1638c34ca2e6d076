// A movie's sound track: decoded as the movie is drawn, a little ahead of the movie's clock, converted to
// stereo and fed to the sound engine, which plays it as a stream. Sound that arrives late for its time is
// cut and a gap in it is filled with silence, so that it stays in step with the pictures.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/movie_track.h"

struct AVFrame;
struct SwrContext;

namespace sound {
class SoundFeed;
struct Stream;
}  // namespace sound

class MovieSound {
public:
    // Null when the container has no sound track, its codec cannot be opened, or the sound engine is not
    // running.
    static std::unique_ptr<MovieSound> open(MovieContainer& container);
    ~MovieSound();  // the sound stops
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Queues the sound up to a little past milliseconds of movie time.
    void fillTo(int64_t milliseconds);
    void play();
    // Nothing more is queued: the sound ends once what is queued has played.
    void finish();

private:
    MovieSound(std::unique_ptr<MovieTrack> track, std::shared_ptr<sound::SoundFeed> feed, sound::Stream* stream);
    // Converts the next decoded frame into pending_; false when there is none (yet).
    bool decodeChunk();
    // Queues pending_ at its time; false when the feed is full.
    bool queuePending();
    bool queueSilence(int64_t frames);

    std::unique_ptr<MovieTrack> track_;
    std::shared_ptr<sound::SoundFeed> feed_;
    sound::Stream* stream_;
    AVFrame* frame_;
    SwrContext* converter_ = nullptr;
    int converterRate_ = 0, converterFormat_ = -1, converterChannels_ = 0;
    std::vector<float> pending_;  // converted stereo frames
    size_t pendingTaken_ = 0;     // frames of pending_ already queued or cut
    int64_t pendingStart_ = -1;   // where the rest of pending_ belongs, in frames of the feed's time line; -1 unknown
    int64_t startTimestamp_ = 0;  // the movie's start in the track's time base
    bool ended_ = false;
};
