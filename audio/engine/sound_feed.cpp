/*
 * A lock-free ring that carries interleaved stereo frames from one pushing thread to one pulling
 * thread. pushed_ and pulled_ only ever grow; a frame's slot is its count modulo capacity_, and
 * their difference is the number of frames queued. Each side copies first and then publishes its
 * new count with a release store, which the other side reads before touching the ring. Until
 * finish() is called, pull pads any shortfall with silence and adds it to silence_, so end() keeps
 * time. FeedDecoder exposes the feed as a two-channel Decoder for a stream.
 */
#include "audio/engine/sound_feed.h"

#include <algorithm>
#include <cstring>

namespace sound {

SoundFeed::SoundFeed(int rate, int capacity)
    : rate_(rate), ring_(static_cast<size_t>(capacity) * 2), capacity_(static_cast<uint32_t>(capacity)) {}

// Free slots are capacity minus queued. For example, with capacity 4096, pushed 10000 and pulled
// 9000, 1000 frames are queued and 3096 are free.
int SoundFeed::space() const { return static_cast<int>(capacity_ - (pushed_.load() - pulled_.load())); }

int SoundFeed::push(const float* stereo, int count) {
    uint64_t pushed = pushed_.load(std::memory_order_relaxed);
    // A negative count takes nothing, and a count above the free space is cut to it.
    auto taken = static_cast<uint32_t>(std::clamp(count, 0, space()));
    for (uint32_t done = 0; done < taken;) {
        auto at = static_cast<uint32_t>((pushed + done) % capacity_);
        // At most two runs are copied, split where the ring wraps. With capacity 1000 and the
        // write starting at slot 900, 300 frames go as 100 at slot 900 and then 200 at slot 0.
        uint32_t run = std::min(taken - done, capacity_ - at);
        std::memcpy(&ring_[at * 2], stereo + done * 2, run * 2 * sizeof(float));
        done += run;
    }
    // Published only after the copy, so the puller never reads a slot before its frames are
    // written.
    pushed_.store(pushed + taken, std::memory_order_release);
    return static_cast<int>(taken);
}

int SoundFeed::pull(float* out, int frames) {
    uint64_t pulled = pulled_.load(std::memory_order_relaxed);
    bool finished = finished_.load();  // read before the count, so that nothing pushed before finishing is missed
    auto queued = static_cast<uint32_t>(pushed_.load(std::memory_order_acquire) - pulled);
    uint32_t taken = std::min(queued, static_cast<uint32_t>(frames));
    for (uint32_t done = 0; done < taken;) {
        auto at = static_cast<uint32_t>((pulled + done) % capacity_);
        uint32_t run = std::min(taken - done, capacity_ - at);
        std::memcpy(out + done * 2, &ring_[at * 2], run * 2 * sizeof(float));
        done += run;
    }
    pulled_.store(pulled + taken, std::memory_order_release);
    if (finished || taken == static_cast<uint32_t>(frames)) return static_cast<int>(taken);
    std::fill(out + taken * 2, out + frames * 2, 0.0f);
    // Silence given while the ring runs dry still counts as time on the feed's time line.
    silence_.fetch_add(static_cast<uint32_t>(frames) - taken);
    return frames;
}

namespace {

class FeedDecoder final : public Decoder {
public:
    explicit FeedDecoder(std::shared_ptr<SoundFeed> feed) : feed_(std::move(feed)) {
        channels_ = 2;
        rate_ = feed_->rate();
    }
    int read(float* out, int frames) override { return feed_->pull(out, frames); }
    // Nothing is replayed from the start, so a second play of the stream goes on from the frames
    // now queued.
    bool rewind() override { return true; }  // a stream starts where the feed stands

private:
    std::shared_ptr<SoundFeed> feed_;
};

}  // namespace

std::unique_ptr<Decoder> openFeedDecoder(std::shared_ptr<SoundFeed> feed) {
    return std::make_unique<FeedDecoder>(std::move(feed));
}

}  // namespace sound
