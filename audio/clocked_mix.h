// Sound under a virtual clock: the mix follows the clock rather than a device. Each time the clock moves
// on, the mix is brought up to the new time (and a short lead beyond it) in blocks of fixed length, so
// what plays and what has ended depends on the clock alone and is the same in every run. A clock held to
// the wall clock's pace (a recorded run) also hands the blocks to the output device to be heard.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/engine/audio_output.h"

class Clock;

class ClockedMix {
public:
    // start: the clock's time when the program started. The blocks are those a mix running since then would
    // have made; the ones before now were silence, as nothing could play before the mix existed.
    ClockedMix(Clock& clock, int outputRate, uint64_t start);
    ~ClockedMix();
    ClockedMix(const ClockedMix&) = delete;
    ClockedMix& operator=(const ClockedMix&) = delete;

private:
    static void follow(uint64_t now, void* self);
    void mixUntil(uint64_t now);

    Clock& clock_;
    const uint64_t start_;
    std::vector<float> block_;
    uint64_t blocksMixed_ = 0;
    std::unique_ptr<sound::QueuedAudioOutput> output_;  // null when not heard
};
