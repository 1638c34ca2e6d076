// Small movies made at test time with FFmpeg's encoders: frames painted by a function of (frame, x, y), an
// optional sine tone as the sound track, in any container and codecs FFmpeg can write.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct MovieSpec {
    std::string container = "mp4";      // muxer name
    std::string videoCodec = "libx264";  // encoder name; empty for a file without video
    std::string soundCodec;              // encoder name; empty for a file without sound
    int width = 64, height = 48;
    int framesPerSecond = 10;
    int frames = 3;
    // ARGB colour of pixel (x, y) of frame; by default frame n is solid colours[n % 4].
    std::function<uint32_t(int frame, int x, int y)> paint;
    double soundSeconds = 0;  // length of the tone; the video's length when 0
    double soundDelay = 0;    // seconds of movie time before the tone starts
    double toneHertz = 440;
    // The tone's amplitude at each second of movie time; 0.5 throughout when not given.
    std::function<double(double seconds)> toneLevel;
};

// Four colours that survive lossy coding: red, green, blue, white.
uint32_t solidColour(int frame);

// Writes the movie; false (with the reason in *why) when FFmpeg cannot make it.
bool writeMovie(const std::string& path, const MovieSpec& spec, std::string* why = nullptr);
