// Writes an Extended Module (XM): patterns of notes on channels, instruments with one 16-bit sample each.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct XmCell {
    uint8_t note = 0;  // 1–96 (C-0 …), 97 key off, 0 none
    uint8_t instrument = 0;
    uint8_t volume = 0;  // 0x10–0x50 sets volume, 0 none
    uint8_t effect = 0, param = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells;  // rows × channels
};

struct XmInstrument {
    std::string name;
    std::vector<int16_t> sample;
    int loopStart = 0, loopLength = 0;  // loopLength 0: one shot
    int8_t relativeNote = 0;            // 0: C-4 plays the sample at 8363 Hz
    uint8_t volume = 64;
    uint8_t panning = 128;
    std::vector<std::pair<uint16_t, uint16_t>> envelope;  // (tick, 0–64); empty: none
    int sustainPoint = -1;
    uint16_t fadeout = 0;
    uint8_t vibratoDepth = 0, vibratoRate = 0;
};

struct XmSong {
    std::string name;
    int channels = 8;
    int tempo = 6, bpm = 125;
    int restart = 0;
    std::vector<uint8_t> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> writeXm(const XmSong& song);

}  // namespace assetgen
