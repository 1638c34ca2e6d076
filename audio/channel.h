// What a program's channel handle names: something playing (or once playing) that can be controlled.
// Every kind lives until the audio driver shuts down, so a handle never dangles.
#pragma once
#include "audio/engine/sound_engine.h"

class Channel {
public:
    virtual ~Channel() = default;
    virtual void stop() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void setPitch(int hertz) = 0;
    virtual void setVolume(float volume) = 0;
    virtual void setPan(float pan) = 0;
    virtual bool isPlaying() = 0;
};

// Music started by PlayMusic: a second PlayMusic of the same name restarts it.
class MusicSourceChannel : public Channel {
public:
    virtual void restart() = 0;
};

// A sound effect's play on an engine channel; reused for a later play once its sound has ended.
class SoundChannel final : public Channel {
public:
    void attach(int engineChannel) { engineChannel_ = engineChannel; }
    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int hertz) override;
    void setVolume(float volume) override;
    void setPan(float pan) override;
    bool isPlaying() override;

private:
    int engineChannel_ = -1;
};

// A file decoded as it plays.
class StreamChannel final : public MusicSourceChannel {
public:
    explicit StreamChannel(sound::Stream* stream) : stream_(stream) {}
    ~StreamChannel() override;
    void start();
    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int hertz) override;
    void setVolume(float volume) override;
    void setPan(float pan) override;
    bool isPlaying() override;
    void restart() override;

private:
    sound::Stream* stream_;
    int engineChannel_ = -1;
};

// A tracker module or MIDI file; it has no frequency or pan of its own.
class MusicChannel final : public MusicSourceChannel {
public:
    explicit MusicChannel(sound::Module* module) : module_(module) {}
    ~MusicChannel() override;
    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int) override {}
    void setVolume(float volume) override;
    void setPan(float) override {}
    bool isPlaying() override;
    void restart() override;

private:
    sound::Module* module_;
};

// The CD drive: it counts as playing at all times.
class CdChannel final : public Channel {
public:
    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int) override {}
    void setVolume(float volume) override;
    void setPan(float) override {}
    bool isPlaying() override { return true; }
};
