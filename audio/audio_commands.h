// The audio commands, as compiled programs call them.
#pragma once
#include "core/rt_string.h"

// At the module's creation: the sound engine is to start with the first command that needs it.
void prepareAudio();

int LoadSound(RtString* filename);
void FreeSound(int sound);
void LoopSound(int sound);
void SoundPitch(int sound, int pitch);
void SoundVolume(int sound, float volume);
void SoundPan(int sound, float pan);
int PlaySound(int sound);
int PlayMusic(RtString* midifile);
int PlayCDTrack(int track, int mode);
void StopChannel(int channel);
void PauseChannel(int channel);
void ResumeChannel(int channel);
void ChannelPitch(int channel, int pitch);
void ChannelVolume(int channel, float volume);
void ChannelPan(int channel, float pan);
int ChannelPlaying(int channel);
