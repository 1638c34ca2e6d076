/*
 * Implements the device model: event methods change the stored state without updating, while
 * queries first call the virtual update and then read or consume. Presses sit in a ring addressed
 * by two rising counters taken modulo queueSize, so putCount_ minus getCount_ is the number
 * unread.
 */
#include "input/input_device.h"

#include <algorithm>
#include <iterator>

void InputDevice::downEvent(int code, int typedCharacter) {
    if (!validCode(code)) return;
    downStates_[code] = 1;
    ++hitCounts_[code];
    // With 32 presses unread, a new one still sets the down flag and hit count but is not queued.
    if (putCount_ - getCount_ >= queueSize) return;
    queue_[putCount_ % queueSize] = code;
    typedCharacters_[putCount_ % queueSize] = typedCharacter;
    ++putCount_;
}

void InputDevice::upEvent(int code) {
    if (validCode(code)) downStates_[code] = 0;
}

void InputDevice::setDown(int code, bool down) {
    // Reporting an unchanged state does nothing, so a source polled repeatedly counts one press
    // per change.
    if (!validCode(code) || down == (downStates_[code] != 0)) return;
    if (down) downEvent(code);
    else upEvent(code);
}

void InputDevice::setAxis(int index, float value) {
    if (validAxis(index)) axes_[index] = value;
}

void InputDevice::addToAxis(int index, float delta) {
    if (validAxis(index)) axes_[index] += delta;
}

void InputDevice::reset() {
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
    std::fill(std::begin(downStates_), std::end(downStates_), 0);
    std::fill(std::begin(hitCounts_), std::end(hitCounts_), 0);
    putCount_ = getCount_ = 0;
}

void InputDevice::flush() {
    update();
    std::fill(std::begin(hitCounts_), std::end(hitCounts_), 0);
    // Unlike reset, keeps down flags and axes.
    putCount_ = getCount_ = 0;
}

int InputDevice::isDown(int code) {
    update();
    return held(code) ? 1 : 0;
}

int InputDevice::takeHits(int code) {
    update();
    if (!validCode(code)) return 0;
    int hits = hitCounts_[code];
    hitCounts_[code] = 0;
    return hits;
}

int InputDevice::nextQueued() { return takeQueued().code; }

InputDevice::QueuedPress InputDevice::takeQueued() {
    update();
    if (getCount_ >= putCount_) return {};
    int slot = getCount_++ % queueSize;
    return {queue_[slot], typedCharacters_[slot]};
}

float InputDevice::axis(int index) {
    update();
    return storedAxis(index);
}
