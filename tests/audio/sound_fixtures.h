// Sound files made by the tests themselves: WAV, Ogg Vorbis and MP3 through libsndfile, and small
// tracker (XM) and MIDI files assembled byte by byte.
#pragma once
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<unsigned char>;

// Interleaved frames of a constant level, and of a sine wave.
std::vector<float> constant(int frames, int channels, float level);
std::vector<float> sine(int frames, int channels, int rate, float hertz, float level);

// False when libsndfile cannot write that format.
bool writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate);
// 32-bit floating point: the samples stored exactly as given, whatever their values.
bool writeFloatWav(const std::string& path, const std::vector<float>& samples, int channels, int rate);
bool writeOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate);
bool writeMp3(const std::string& path, const std::vector<float>& samples, int channels, int rate);

// An XM module: one channel, one pattern of 16 rows playing a looped square wave from row 0; the song
// goes back to its start when it reaches its end, as trackers do.
Bytes xmModule();
// A format-0 MIDI file: one piano note of half a second at 120 beats per minute.
Bytes midiFile();

}  // namespace fixtures
