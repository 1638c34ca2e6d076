#include "audio/clocked_mix.h"

#include "audio/engine/sound_engine.h"
#include "core/clock.h"

namespace {

constexpr uint64_t blockTime = 10000;  // microseconds a block
constexpr uint64_t lead = 50000;       // how far ahead of the clock the mix runs, so a device never starves

}  // namespace

ClockedMix::ClockedMix(Clock& clock, int outputRate, uint64_t start)
    : clock_(clock), start_(start), block_(static_cast<size_t>(outputRate) * blockTime / 1000000 * 2) {
    if (clock.keepsWallPace()) output_ = sound::QueuedAudioOutput::open(outputRate);
    blocksMixed_ = (clock.now() - start_) / blockTime;
    // The lead is mixed at once, so that a sound started at any time plays for its length on the clock.
    mixUntil(clock.now());
    clock.setFollower(&ClockedMix::follow, this);
}

ClockedMix::~ClockedMix() { clock_.setFollower(nullptr, nullptr); }

void ClockedMix::follow(uint64_t now, void* self) { static_cast<ClockedMix*>(self)->mixUntil(now); }

void ClockedMix::mixUntil(uint64_t now) {
    uint64_t due = (now - start_ + lead) / blockTime;
    int frames = static_cast<int>(block_.size() / 2);
    for (; blocksMixed_ < due; ++blocksMixed_) {
        sound::renderMix(block_.data(), frames);
        if (output_) output_->queue(block_.data(), frames);
    }
}
