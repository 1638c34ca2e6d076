// Music that is rendered rather than decoded: tracker modules and MIDI files.
#pragma once
#include <memory>

#include "audio/engine/file_bytes.h"

namespace sound {

class ModuleRenderer {
public:
    virtual ~ModuleRenderer() = default;
    // Renders up to frames stereo frames at rate into out (interleaved, overwritten); fewer at the end.
    virtual int render(float* out, int frames, int rate) = 0;
    virtual void rewind() = 0;
};

// Null when the bytes are not of that kind or cannot be played.
std::unique_ptr<ModuleRenderer> openTrackerModule(std::shared_ptr<const FileBytes> bytes);
std::unique_ptr<ModuleRenderer> openMidiModule(std::shared_ptr<const FileBytes> bytes, int rate);

// The General MIDI sound font that MIDI music is played with; null when there is none.
const char* findSoundFont();

}  // namespace sound
