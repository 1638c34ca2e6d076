// "Frozen Orbit": the game's tune, in A minor at 125 BPM, on eight channels: bass, a three-voice pad, lead,
// arpeggio and two drum channels, all with instruments synthesised here. Ten patterns, 77 seconds, looping
// from the second.
#include <cmath>

#include "rng.h"
#include "sound/synth.h"
#include "sound/xm_writer.h"

namespace assetgen {
namespace {

constexpr float pi = 3.14159265f;
// A pattern is four bars of 16 rows, one bar per chord.
constexpr int channels = 8, rowsPerPattern = 64;
enum Channel { bass, pad1, pad2, pad3, lead, arp, drums, hats };
// XM instrument numbers start at 1, so these are the list positions 0–6 plus one.
enum Instrument { bassInst = 1, padInst, leadInst, bellInst, kickInst, snareInst, hatInst };

int16_t clip(float v) { return int16_t(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 30000.0f)); }

// A looped wave of `periods` periods of 32 samples (C-4 at 8363 Hz) from harmonic amplitudes.
std::vector<int16_t> wave(const std::vector<float>& harmonics, int periods, float detunedMix = 0) {
    // 32 samples per period: C-4 at 8363 Hz plays 8363 / 32 ≈ 261 Hz.
    int n = 32 * periods;
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float v = 0;
        for (size_t k = 0; k < harmonics.size(); ++k) {
            v += harmonics[k] * std::sin(2 * pi * float(k + 1) * float(i) / 32.0f);
            // The detuned copy fits periods + 1 cycles into the loop, so it sits slightly sharp
            // (129/128 for the pad) and beats against the main wave, yet still wraps cleanly at
            // the loop end.
            if (detunedMix > 0) v += detunedMix * harmonics[k] * std::sin(2 * pi * float(k + 1) * float(periods + 1) * float(i) / float(n));
        }
        s[size_t(i)] = clip(v * 0.55f);
    }
    return s;
}

// One-shot drums recorded at 16726 Hz (played an octave up from C-4).
std::vector<int16_t> drum(int kind) {
    const float rate = 16726;
    // Lengths of 0.28, 0.22 and 0.06 s for kinds 0, 1 and 2.
    int n = int(rate * (kind == 0 ? 0.28f : kind == 1 ? 0.22f : 0.06f));
    std::vector<int16_t> s(static_cast<size_t>(n));
    Rng rng(uint64_t(kind) + 40);
    float phase = 0, hp = 0, last = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / rate;
        float v;
        if (kind == 0) {
            // The kick's pitch drops from 155 Hz towards 45 Hz.
            phase += (45.0f + 110.0f * std::exp(-t * 30.0f)) / rate;
            v = std::sin(2 * pi * phase) * std::exp(-t * 9.0f) * 1.3f;
        } else {
            float noise = rng.range(-1.0f, 1.0f);
            // The first difference of the noise, a simple high-pass, is used only by the hat.
            hp = noise - last;
            last = noise;
            if (kind == 1) v = (noise * 0.7f + std::sin(2 * pi * 190.0f * t) * 0.5f) * std::exp(-t * 18.0f);
            else v = hp * 0.6f * std::exp(-t * 60.0f);
        }
        s[size_t(i)] = clip(v);
    }
    return s;
}

std::vector<XmInstrument> instruments() {
    std::vector<XmInstrument> list(7);
    // Fields follow XmInstrument's order: loop start, loop length (the whole wave), relative note,
    // volume, panning, envelope (tick, level) points, sustain point, fadeout, vibrato depth and
    // rate.
    list[0] = {"ice bass", wave({1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f}, 1), 0, 32, 0, 54, 128, {{0, 64}, {6, 48}, {30, 36}, {60, 0}}, 2, 800, 0, 0};
    // 128 periods make a 4096-sample loop.
    list[1] = {"aurora pad", wave({1, 0.3f, 0.2f, 0.1f, 0.06f}, 128, 0.8f), 0, 4096, 0, 30, 128, {{0, 0}, {24, 50}, {60, 40}, {120, 0}}, 2, 300, 0, 0};
    list[2] = {"crystal lead", wave({1, 0.05f, 0.45f, 0.05f, 0.3f, 0.05f, 0.2f}, 1), 0, 32, 0, 44, 128, {{0, 64}, {10, 50}, {40, 44}, {80, 0}}, 2, 600, 6, 10};
    // Sustain -1: the bell's envelope runs to silence without holding.
    list[3] = {"glass bell", wave({1, 0.4f, 0.0f, 0.25f, 0.0f, 0.1f}, 1), 0, 32, 0, 36, 128, {{0, 64}, {8, 30}, {30, 8}, {60, 0}}, -1, 0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        XmInstrument& d = list[size_t(4 + k)];
        d.name = k == 0 ? "kick" : k == 1 ? "snare" : "hat";
        d.sample = drum(k);
        // Sampled at twice 8363 Hz, so raising the note by 12 semitones plays them at their
        // recorded speed.
        d.relativeNote = 12;
        d.volume = k == 2 ? 30 : 56;
    }
    return list;
}

struct Chord {
    int root;  // semitone from C
    bool minor;
    // Index 0, 1, 2 give root, third and fifth, and each further 3 adds an octave: for A minor
    // (root 9), tone(4) = 9 + 3 + 12 = 24.
    int tone(int index) const {  // 0 root, 1 third, 2 fifth, then an octave up
        static const int steps[3] = {0, 0, 7};
        int third = minor ? 3 : 4;
        int base = index % 3 == 1 ? third : steps[index % 3];
        return root + base + 12 * (index / 3);
    }
};

// XM numbering, with 1 as C-0: note(4, 9) = 58 is A-4.
int note(int octave, int semitone) { return octave * 12 + semitone + 1; }

struct Motif {
    int row, tone;
};

// The style picks the parts: pad always, arpeggio except in 1 and 5, lead only in 1, 2 and 5,
// drums in 1, 2, 3 and 5, hats except in 0.
XmPattern pattern(const Chord (&chords)[4], int style) {
    XmPattern p;
    p.rows = rowsPerPattern;
    p.cells.resize(size_t(rowsPerPattern * channels));
    auto cell = [&](int row, int ch) -> XmCell& { return p.cells[size_t(row * channels + ch)]; };
    static const std::vector<Motif> motifs[3] = {
        {{0, 3}, {3, 2}, {6, 4}, {8, 3}, {10, 2}, {12, 1}, {14, 2}},
        {{0, 5}, {2, 4}, {4, 3}, {6, 2}, {8, 3}, {11, 4}, {14, 3}},
        {{0, 3}, {4, 2}, {8, 1}, {12, 0}},
    };
    bool drumsOn = style == 1 || style == 2 || style == 3 || style == 5;
    for (int c = 0; c < 4; ++c) {
        const Chord& chord = chords[c];
        int base = c * 16;
        // Pad: the chord held for the bar.
        for (int v = 0; v < 3; ++v) cell(base, pad1 + v) = {uint8_t(note(4, chord.tone(v))), padInst, 0x40, 0, 0};
        // Bass: roots with octave leaps.
        static const int bassRows[6] = {0, 4, 6, 8, 12, 14};
        // Styles 0 and 4 play two bass notes per bar, on rows 0 and 8; the others play six, on
        // bassRows.
        for (int k = 0; k < (style == 0 || style == 4 ? 2 : 6); ++k) {
            int row = style == 0 || style == 4 ? k * 8 : bassRows[k];
            // Odd notes leap to octave 3, except in style 0, which stays at octave 2.
            cell(base + row, bass) = {uint8_t(note(k % 2 && style != 0 ? 3 : 2, chord.root)), bassInst, 0, 0, 0};
        }
        // Arpeggio up and down the chord.
        if (style != 1 && style != 5) {
            static const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
            // Volume column 0x10 + v sets volume v: 52 on even steps and 40 on odd ones.
            for (int k = 0; k < 8; ++k)
                cell(base + k * 2, arp) = {uint8_t(note(5, chord.tone(order[k]))), bellInst, uint8_t(0x10 + (k % 2 ? 24 : 36)), 0, 0};
        }
        // Lead melody.
        if (style == 1 || style == 2 || style == 5) {
            const std::vector<Motif>& m = motifs[style == 1 ? 0 : style == 2 ? 1 : 2];
            // Tone indices above 2 reach into the next octave.
            for (const Motif& n : m) cell(base + n.row, lead) = {uint8_t(note(5, chord.tone(n.tone))), leadInst, 0, 0, 0};
            // Key off (97) on the bar's last row ends the lead's final note before the next bar.
            cell(base + 15, lead).note = 97;
        }
        // Drums.
        for (int row = 0; row < 16; ++row) {
            if (drumsOn) {
                // Kicks land on rows 0 and 8, with one more on row 11 in style 2; snares land on
                // rows 4 and 12 except in style 3.
                if (row == 0 || row == 8 || (style == 2 && row == 11)) cell(base + row, drums) = {60, kickInst, 0, 0, 0};
                if ((row == 4 || row == 12) && style != 3) cell(base + row, drums) = {60, snareInst, 0, 0, 0};
            }
            // Hats on every even row, softer on the beat (24) than between beats (40).
            if (style != 0 && row % 2 == 0) cell(base + row, hats) = {60, hatInst, uint8_t(0x10 + (row % 4 ? 40 : 24)), 0, 0};
        }
    }
    return p;
}

}  // namespace

std::vector<uint8_t> composeModule() {
    XmSong song;
    song.name = "Frozen Orbit";
    song.channels = channels;
    song.instruments = instruments();
    // Roots are semitones from C.
    const Chord am{9, true}, f{5, false}, c{0, false}, g{7, false}, dm{2, true}, e{4, false}, em{4, true};
    const Chord progA[4] = {am, f, c, g}, progB[4] = {dm, am, e, am}, progC[4] = {f, g, em, am};
    song.patterns = {pattern(progA, 0), pattern(progA, 1), pattern(progB, 2), pattern(progC, 3), pattern(progA, 4), pattern(progB, 5)};
    // Ten entries at 0.12 s per row (6 ticks at 125 BPM) and 64 rows make 7.68 s each, 76.8 s in
    // all; restart 1 loops past the intro pattern.
    song.order = {0, 1, 2, 1, 3, 2, 4, 1, 2, 5};
    song.restart = 1;
    return writeXm(song);
}

}  // namespace assetgen
