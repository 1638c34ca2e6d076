// The one model behind keyboard, mouse and joysticks: numbered codes with a down flag and a press count,
// a ring of the last 32 unread presses, and 32 axes. Every query first brings the device up to date.
#pragma once
#include <cstdint>

class InputDevice {
public:
    // A press taken from the queue. A press that came as typed text carries its character; any other is
    // translated when it is read.
    struct QueuedPress {
        int code = 0;
        int character = 0;
    };

    static constexpr int codeCount = 256;
    static constexpr int queueSize = 32;
    static constexpr int axisCount = 32;

    virtual ~InputDevice() = default;
    // Brings the device's state up to date from its source.
    virtual void update() {}

    // Fed by the event routing and by polling.
    void downEvent(int code, int typedCharacter = 0);
    void upEvent(int code);
    void setDown(int code, bool down);
    void setAxis(int index, float value);
    void addToAxis(int index, float delta);

    void reset();
    void flush();
    int isDown(int code);
    int takeHits(int code);
    int nextQueued();
    QueuedPress takeQueued();
    float axis(int index);

    // The stored state, read without an update.
    bool held(int code) const { return validCode(code) && downStates_[code] != 0; }
    float storedAxis(int index) const { return validAxis(index) ? axes_[index] : 0.0f; }

private:
    // Codes and axes outside the tables read as 0 and change nothing.
    static bool validCode(int code) { return code >= 0 && code < codeCount; }
    static bool validAxis(int index) { return index >= 0 && index < axisCount; }

    float axes_[axisCount] = {};
    int32_t hitCounts_[codeCount] = {};
    uint8_t downStates_[codeCount] = {};
    int32_t queue_[queueSize] = {};
    int32_t typedCharacters_[queueSize] = {};
    int32_t putCount_ = 0;
    int32_t getCount_ = 0;
};
