// The report screen's loop: eight seconds of a soft computer arpeggio over a drone, encoded to MP3.
#include <lame/lame.h>

#include <cmath>

#include "sound/synth.h"

namespace assetgen {

std::vector<uint8_t> reportLoopMp3() {
    const int rate = 44100;
    const float pi = 3.14159265f, bpm = 120;
    const int n = rate * 8;
    std::vector<float> pcm(static_cast<size_t>(n));
    const int arp[16] = {57, 60, 64, 69, 64, 60, 57, 60, 53, 57, 60, 65, 60, 57, 55, 59};
    // One step is an eighth note at 120 BPM, 0.25 s, so 32 steps fill the 8 s and the 16-note
    // arpeggio plays exactly twice.
    float step = 60.0f / bpm / 2;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(rate);
        int k = int(t / step);
        // Time since the current step began; each blip decays from it.
        float local = t - float(k) * step;
        // MIDI note to Hz with note 69 at 440 Hz, so 57 gives 220 Hz.
        float freq = 440.0f * std::pow(2.0f, float(arp[k % 16] - 69) / 12.0f);
        float blip = std::sin(2 * pi * freq * t) * std::exp(-local * 9.0f) * 0.35f;
        blip += (std::fmod(freq * t, 1.0f) < 0.5f ? 0.08f : -0.08f) * std::exp(-local * 14.0f);
        float drone = (std::sin(2 * pi * 110.0f * t) + 0.5f * std::sin(2 * pi * 164.8f * t)) * 0.12f;
        // One swell over the 8 s, with sin 0 at both ends, so the loop starts and ends at 0.75 and
        // joins without a step.
        float swell = 0.75f + 0.25f * std::sin(2 * pi * t / 8.0f);
        pcm[size_t(i)] = (blip + drone) * swell;
    }
    std::vector<short> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) samples[size_t(i)] = short(std::lround(std::fmax(-1.0f, std::fmin(1.0f, pcm[size_t(i)])) * 30000.0f));

    lame_global_flags* lame = lame_init();
    if (!lame) return {};
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 96);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    std::vector<uint8_t> out;
    if (lame_init_params(lame) >= 0) {
        // Sized as 1.25 × samples + 7200 bytes, room for the whole encode; it is reused for the
        // flush.
        std::vector<unsigned char> buffer(size_t(n) * 5 / 4 + 7200);
        // Mono input: the same buffer is passed as left and right.
        int bytes = lame_encode_buffer(lame, samples.data(), samples.data(), n, buffer.data(), int(buffer.size()));
        if (bytes >= 0) {
            out.assign(buffer.begin(), buffer.begin() + bytes);
            // The flush writes the encoder's last frames into the start of the reused buffer; if
            // it fails, the whole result is emptied.
            int tail = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
            if (tail >= 0) out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
            else out.clear();
        }
    }
    // Reached on every path once lame_init succeeded.
    lame_close(lame);
    return out;
}

}  // namespace assetgen
