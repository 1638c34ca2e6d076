// Which play of a channel or module is under way, shared by the program thread and the mixing thread
// without locks. Each play has a tag of its own; the mixer ends only the play it was mixing, so a play
// that the program started meanwhile is never marked as ended.
#pragma once
#include <atomic>
#include <cstdint>

namespace sound {

class PlayState {
public:
    void begin(uint32_t tag) { current_.store(tag); }
    void end(uint32_t tag) {
        uint32_t expected = tag;
        current_.compare_exchange_strong(expected, 0);
    }
    bool playing(uint32_t tag) const { return tag != 0 && current_.load() == tag; }
    bool busy() const { return current_.load() != 0; }

private:
    std::atomic<uint32_t> current_{0};
};

}  // namespace sound
