// Sound that the program thread makes while it plays (a movie's sound track, decoded as the movie is
// drawn), handed to the mixing thread through a ring of stereo frames without locks: one thread pushes,
// the other pulls.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/engine/decoder.h"

namespace sound {

class SoundFeed {
public:
    // rate in frames per second; the ring holds capacity frames.
    SoundFeed(int rate, int capacity);

    int rate() const { return rate_; }

    // Program thread. Queues up to count interleaved stereo frames; the count taken (fewer when full).
    int push(const float* stereo, int count);
    int space() const;
    // Nothing more will be pushed: the stream ends once the ring is drained.
    void finish() { finished_.store(true); }
    // Where the end of the ring lies on the feed's time line, in frames from its start: every frame pushed,
    // plus the silence played while the ring ran dry (the time line goes on while nothing is queued).
    uint64_t end() const { return pushed_.load() + silence_.load(); }

    // Mixing thread. Fills out with frames frames: what the ring holds, then silence while the feed is not
    // finished. The count given: fewer than frames only once the feed is finished and drained.
    int pull(float* out, int frames);

private:
    int rate_;
    std::vector<float> ring_;  // capacity frames, interleaved stereo
    uint32_t capacity_;
    std::atomic<uint64_t> pushed_{0};   // written by the program thread
    std::atomic<uint64_t> pulled_{0};   // written by the mixing thread
    std::atomic<uint64_t> silence_{0};  // written by the mixing thread
    std::atomic<bool> finished_{false};
};

// A decoder that plays the feed, for a stream; it cannot go back to the start.
std::unique_ptr<Decoder> openFeedDecoder(std::shared_ptr<SoundFeed> feed);

}  // namespace sound
