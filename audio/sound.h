// A sound effect loaded whole into memory, with the settings its next plays get.
#pragma once
#include "audio/engine/sound_engine.h"

class AudioDriver;

struct Sound {
    AudioDriver* driver;
    bool settingsApplied;  // false after SoundPitch, SoundVolume or SoundPan until the next PlaySound
    int pitch;             // Hz
    int volume;            // 0 … 255
    int pan;               // 0 (left) … 255 (right)
    int priority;          // the sample's own, handed back unchanged
    sound::Sample* sample;
};
