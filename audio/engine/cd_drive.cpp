/*
 * Controls the drive at /dev/cdrom through Linux CD-ROM ioctls. The device is opened by the first
 * call that needs it and stays open until destruction. In loop mode a watcher thread polls every
 * 250 ms and starts the track again once the drive reports it completed. The mutex guards the
 * device between that thread and the program thread, and play and stop end the watcher before they
 * take the lock.
 */
#include "audio/engine/cd_drive.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "audio/engine/sound_engine.h"

namespace sound {

namespace {
const char* const cdDevicePath = "/dev/cdrom";
constexpr auto loopPollInterval = std::chrono::milliseconds(250);
}  // namespace

CdDrive::~CdDrive() {
    endWatch();
    if (device_ >= 0) close(device_);
}

bool CdDrive::openDevice() {
    // A failed open leaves device_ at -1, so the next call tries again.
    if (device_ < 0) device_ = open(cdDevicePath, O_RDONLY | O_NONBLOCK);
    return device_ >= 0;
}

bool CdDrive::play(int track) {
    // The watcher is joined before mutex_ is taken, because each of its polls takes mutex_ too.
    endWatch();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!openDevice()) return false;
    track_ = track;
    if (!startTrack()) return false;
    if (mode_ == cdLoopTrack) {
        watching_ = true;
        watcher_ = std::thread(&CdDrive::watchLoop, this);
    }
    return true;
}

bool CdDrive::startTrack() {
    cdrom_tochdr toc{};
    if (ioctl(device_, CDROMREADTOCHDR, &toc) != 0) return false;
    // The track must lie within the disc's first and last tracks: with tracks 1 to 12, track 13
    // fails and nothing plays.
    if (track_ < toc.cdth_trk0 || track_ > toc.cdth_trk1) return false;
    cdrom_ti range{};
    range.cdti_trk0 = static_cast<__u8>(track_);
    range.cdti_ind0 = 1;
    // Indices 1 to 99 span whole tracks, so in play-to-end mode track 3 of 12 plays tracks 3
    // through 12.
    range.cdti_trk1 = static_cast<__u8>(mode_ == cdPlayToEnd ? toc.cdth_trk1 : track_);
    range.cdti_ind1 = 99;
    return ioctl(device_, CDROMPLAYTRKIND, &range) == 0;
}

// Plays the track again each time the drive reports that it has finished it.
void CdDrive::watchLoop() {
    // watching_ is read without the lock. After endWatch clears it, the loop ends once the current
    // sleep and poll finish.
    while (watching_) {
        std::this_thread::sleep_for(loopPollInterval);
        std::lock_guard<std::mutex> lock(mutex_);
        cdrom_subchnl status{};
        status.cdsc_format = CDROM_MSF;
        if (ioctl(device_, CDROMSUBCHNL, &status) == 0 && status.cdsc_audiostatus == CDROM_AUDIO_COMPLETED)
            startTrack();
    }
}

void CdDrive::endWatch() {
    // The destructor calls this before closing the descriptor, so the watcher is gone before
    // device_ closes.
    watching_ = false;
    if (watcher_.joinable()) watcher_.join();
}

bool CdDrive::stop() {
    endWatch();
    std::lock_guard<std::mutex> lock(mutex_);
    return openDevice() && ioctl(device_, CDROMSTOP) == 0;
}

bool CdDrive::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    return openDevice() && ioctl(device_, paused ? CDROMPAUSE : CDROMRESUME) == 0;
}

bool CdDrive::setVolume(int volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!openDevice()) return false;
    // Values outside 0…255 are clamped to it, and all four output channels get the same level.
    auto level = static_cast<__u8>(std::clamp(volume, 0, 255));
    cdrom_volctrl control{};
    control.channel0 = control.channel1 = control.channel2 = control.channel3 = level;
    return ioctl(device_, CDROMVOLCTRL, &control) == 0;
}

void CdDrive::setPlayMode(int mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

}  // namespace sound
