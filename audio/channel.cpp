/*
 * Maps each channel kind's controls onto the engine calls for its source. Sound and stream
 * channels act on an engine channel number, music channels act on a module, and the CD channel
 * acts on drive 0. Volume and pan go through engineVolume and enginePan, so volume 0.5 becomes 127
 * and pan 0 becomes 127. Pitch is passed on as hertz unchanged.
 */
#include "audio/channel.h"

#include "audio/audio_values.h"

void SoundChannel::stop() { sound::stopChannel(engineChannel_); }
void SoundChannel::setPaused(bool paused) { sound::setChannelPaused(engineChannel_, paused); }
void SoundChannel::setPitch(int hertz) { sound::setChannelFrequency(engineChannel_, hertz); }
void SoundChannel::setVolume(float volume) { sound::setChannelVolume(engineChannel_, engineVolume(volume)); }
void SoundChannel::setPan(float pan) { sound::setChannelPan(engineChannel_, enginePan(pan)); }
bool SoundChannel::isPlaying() { return sound::channelPlaying(engineChannel_); }

StreamChannel::~StreamChannel() { sound::closeStream(stream_); }
// The engine channel is known only once the stream plays. stop resets it to -1, so controls given
// after a stop reach no channel until start runs again.
void StreamChannel::start() { engineChannel_ = sound::playStream(stream_); }
void StreamChannel::stop() {
    sound::stopStream(stream_);
    engineChannel_ = -1;
}
void StreamChannel::setPaused(bool paused) { sound::setChannelPaused(engineChannel_, paused); }
void StreamChannel::setPitch(int hertz) { sound::setChannelFrequency(engineChannel_, hertz); }
void StreamChannel::setVolume(float volume) { sound::setChannelVolume(engineChannel_, engineVolume(volume)); }
void StreamChannel::setPan(float pan) { sound::setChannelPan(engineChannel_, enginePan(pan)); }
bool StreamChannel::isPlaying() { return sound::channelPlaying(engineChannel_); }
// A second PlayMusic of a streamed name runs this: the stream is stopped, then played again
// through playStream on whatever engine channel it gets.
void StreamChannel::restart() {
    stop();
    start();
}

MusicChannel::~MusicChannel() { sound::freeModule(module_); }
void MusicChannel::stop() { sound::stopModule(module_); }
void MusicChannel::setPaused(bool paused) { sound::setModulePaused(module_, paused); }
void MusicChannel::setVolume(float volume) { sound::setModuleVolume(module_, engineVolume(volume)); }
// The module counts as playing for as long as the engine does not report it finished.
bool MusicChannel::isPlaying() { return !sound::moduleFinished(module_); }
void MusicChannel::restart() { sound::playModule(module_); }

void CdChannel::stop() { sound::cdStop(0); }
void CdChannel::setPaused(bool paused) { sound::cdSetPaused(0, paused); }
void CdChannel::setVolume(float volume) { sound::cdSetVolume(0, engineVolume(volume)); }
