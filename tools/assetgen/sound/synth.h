// Small sound synthesis helpers and the writers of the game's sound files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// 16-bit mono PCM WAV.
bool writeWav(const std::vector<float>& samples, int rate, const std::string& path);

std::vector<float> laserShot(int rate);   // the blob's shot
std::vector<float> explosion(int rate);   // an alien exploding

// The music module: a multi-channel tracker tune with its own instruments, a minute and more, looping.
std::vector<uint8_t> composeModule();
// The flight computer's report loop, encoded as MP3 (empty when the encoder fails).
std::vector<uint8_t> reportLoopMp3();

}  // namespace assetgen
