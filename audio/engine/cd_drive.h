// CD audio played by the drive itself (Linux CD-ROM audio control). Without a drive every operation
// reports failure and nothing else happens.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

namespace sound {

class CdDrive {
public:
    ~CdDrive();

    bool play(int track);
    bool stop();
    bool setPaused(bool paused);
    bool setVolume(int volume);  // 0 … 255
    void setPlayMode(int mode);  // cdPlayToEnd, cdPlayTrackOnce or cdLoopTrack

private:
    bool openDevice();
    bool startTrack();
    void watchLoop();
    void endWatch();

    int device_ = -1;
    int mode_ = 1;
    int track_ = 0;
    std::mutex mutex_;  // the device, between the program thread and the loop watcher
    std::thread watcher_;
    std::atomic<bool> watching_{false};
};

}  // namespace sound
