/*
 * Renders the game's two sound effects as float samples of about -1 to 1, and writes any such
 * vector to a 16-bit mono PCM WAV file. laserShot and explosion each take a sample rate and return
 * a fixed length of sound, and writeWav needs that same rate to label the file. The two helpers
 * emit integers low byte first, which the RIFF header and the sample data both use.
 */
#include <cmath>
#include <fstream>

#include "rng.h"
#include "sound/synth.h"

namespace assetgen {
namespace {

constexpr float pi = 3.14159265f;

void put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xFF)).put(char(v >> 8)); }
void put32(std::ofstream& f, uint32_t v) { put16(f, uint16_t(v & 0xFFFF)), put16(f, uint16_t(v >> 16)); }

}  // namespace

bool writeWav(const std::vector<float>& samples, int rate, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    uint32_t bytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts everything after this field: the 4-byte WAVE tag, the 24-byte fmt chunk
    // and the 8-byte data chunk header make 36, plus the data.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes: format 1 (PCM), one channel, the rate, a byte rate of rate × 2, a
    // block align of 2 and 16 bits per sample.
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    // Clamps to -1..1 and scales by 32000, just under the int16 limit; the cast through int16
    // stores negative samples as two's complement.
    for (float s : samples) put16(f, uint16_t(int16_t(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32000.0f))));
    return bool(f);
}

// A falling square-and-saw zap with a short bright attack.
std::vector<float> laserShot(int rate) {
    // 22% of a second, so 9702 samples at 44100 Hz.
    int n = rate * 22 / 100;
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    float phase = 0, phase2 = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(rate);
        // Pitch falls from 2080 Hz towards 180 Hz; at the end (t = 0.22) it is about 1900 ×
        // e^-3.08 + 180 ≈ 267 Hz.
        float f = 1900.0f * std::exp(-t * 14.0f) + 180.0f;
        // Phases accumulate per sample, so the sweep stays continuous; the saw runs a fifth above
        // (× 1.5).
        phase += f / float(rate);
        phase2 += f * 1.5f / float(rate);
        float square = std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
        float saw = 2.0f * std::fmod(phase2, 1.0f) - 1.0f;
        // Reaches full level after 2.5 ms (1/400 s), then decays.
        float env = std::exp(-t * 11.0f) * std::fmin(1.0f, t * 400.0f);
        out[size_t(i)] = (square * 0.45f + saw * 0.25f) * env * 0.8f;
    }
    return out;
}

// Filtered noise with a low thump underneath and a rumbling tail.
std::vector<float> explosion(int rate) {
    int n = rate * 9 / 10;
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    Rng rng(77);
    float low = 0, lower = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(rate);
        float noise = rng.range(-1.0f, 1.0f);
        // The low-pass coefficient sweeps from 0.38 down to 0.03, darkening the noise, and the
        // second stage smooths it again at a fixed 0.2.
        float cutoff = 0.35f * std::exp(-t * 4.0f) + 0.03f;
        low += (noise - low) * cutoff;
        lower += (low - lower) * 0.2f;
        // The thump's frequency falls from 150 Hz towards 60 Hz.
        float thump = std::sin(2 * pi * (60.0f + 90.0f * std::exp(-t * 18.0f)) * t) * std::exp(-t * 7.0f);
        float env = std::exp(-t * 3.2f) * std::fmin(1.0f, t * 300.0f);
        out[size_t(i)] = (low * 1.6f + lower * 1.2f) * env + thump * 0.6f;
    }
    return out;
}

}  // namespace assetgen
