#include "audio/sound_fixtures.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace fixtures {

namespace {

bool writeSound(const std::string& path, const std::vector<float>& samples, int channels, int rate, int format) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

void put16(Bytes& bytes, unsigned value) {
    bytes.push_back(value & 0xff);
    bytes.push_back((value >> 8) & 0xff);
}

void put32(Bytes& bytes, unsigned value) {
    put16(bytes, value & 0xffff);
    put16(bytes, value >> 16);
}

void putBigEndian(Bytes& bytes, unsigned value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) bytes.push_back((value >> shift) & 0xff);
}

void putText(Bytes& bytes, const char* text, size_t size) {
    size_t length = std::strlen(text);
    for (size_t i = 0; i < size; ++i) bytes.push_back(i < length ? text[i] : 0);
}

void putZeros(Bytes& bytes, size_t count) { bytes.insert(bytes.end(), count, 0); }

}  // namespace

std::vector<float> constant(int frames, int channels, float level) {
    return std::vector<float>(static_cast<size_t>(frames) * channels, level);
}

std::vector<float> sine(int frames, int channels, int rate, float hertz, float level) {
    std::vector<float> samples;
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(level * std::sin(2.0f * float(M_PI) * hertz * frame / rate));
    return samples;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    return writeSound(path, samples, channels, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

bool writeFloatWav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    return writeSound(path, samples, channels, rate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

bool writeOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    return writeSound(path, samples, channels, rate, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

bool writeMp3(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    return writeSound(path, samples, channels, rate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

Bytes xmModule() {
    const int rows = 16;
    Bytes bytes;
    // Module header.
    putText(bytes, "Extended Module: ", 17);
    putText(bytes, "test tune", 20);
    bytes.push_back(0x1a);
    putText(bytes, "vorn tests", 20);
    put16(bytes, 0x0104);
    put32(bytes, 276);  // header size from this field on
    put16(bytes, 1);    // song length in orders
    put16(bytes, 0);    // restart position
    put16(bytes, 1);    // channels
    put16(bytes, 1);    // patterns
    put16(bytes, 1);    // instruments
    put16(bytes, 1);    // linear frequency table
    put16(bytes, 6);    // ticks per row
    put16(bytes, 125);  // beats per minute
    putZeros(bytes, 256);  // order table: pattern 0
    // Pattern 0: row 0 plays C-4 with instrument 1, the other rows are empty (packed: 0x80).
    Bytes rowsData = {49, 1, 0, 0, 0};
    for (int row = 1; row < rows; ++row) rowsData.push_back(0x80);
    put32(bytes, 9);
    bytes.push_back(0);  // packing type
    put16(bytes, rows);
    put16(bytes, static_cast<unsigned>(rowsData.size()));
    bytes.insert(bytes.end(), rowsData.begin(), rowsData.end());
    // Instrument 1 with one sample.
    put32(bytes, 263);
    putText(bytes, "square", 22);
    bytes.push_back(0);
    put16(bytes, 1);
    put32(bytes, 40);    // sample header size
    putZeros(bytes, 96);  // every note plays sample 0
    putZeros(bytes, 48 + 48);  // envelope points
    putZeros(bytes, 8);        // envelope counts, sustain and loop points
    putZeros(bytes, 2);        // envelope types: off
    putZeros(bytes, 4);        // vibrato
    put16(bytes, 0);           // fade-out
    putZeros(bytes, 22);       // reserved
    // Sample header: 64 bytes of 8-bit square wave, forward loop over all of it.
    const unsigned length = 64;
    put32(bytes, length);
    put32(bytes, 0);
    put32(bytes, length);
    bytes.push_back(64);   // volume
    bytes.push_back(0);    // finetune
    bytes.push_back(1);    // forward loop, 8-bit
    bytes.push_back(128);  // panning
    bytes.push_back(0);    // relative note
    bytes.push_back(0);
    putText(bytes, "square", 22);
    // Sample data, delta-coded.
    signed char previous = 0;
    for (unsigned i = 0; i < length; ++i) {
        signed char value = i < length / 2 ? 96 : -96;
        bytes.push_back(static_cast<unsigned char>(value - previous));
        previous = value;
    }
    return bytes;
}

Bytes midiFile() {
    Bytes track = {
        0x00, 0xC0, 0x00,        // program change: piano
        0x00, 0x90, 0x3C, 0x64,  // note on, middle C
        0x60, 0x80, 0x3C, 0x40,  // 96 ticks later (half a second), note off
        0x00, 0xFF, 0x2F, 0x00,  // end of track
    };
    Bytes bytes;
    putText(bytes, "MThd", 4);
    putBigEndian(bytes, 6, 4);
    putBigEndian(bytes, 0, 2);   // format 0
    putBigEndian(bytes, 1, 2);   // one track
    putBigEndian(bytes, 96, 2);  // ticks per quarter note
    putText(bytes, "MTrk", 4);
    putBigEndian(bytes, static_cast<unsigned>(track.size()), 4);
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

}  // namespace fixtures
