#include "input/input_feed.h"

#include "core/clock.h"
#include "core/virtual_clock.h"
#include "host/host_runtime.h"
#include "input/input_driver.h"
#include "input/message_fed_device.h"

namespace {

// A program that reads input for this long without flipping (a key-wait loop) gets the events of the
// next scripted frame: one frame of the virtual display.
constexpr uint64_t pollingForAFrame = 1000000 / VirtualClock::displayHertz;

bool isMotion(const InputEvent& event) {
    return event.kind == InputEvent::MouseMove || event.kind == InputEvent::MouseMoveBy;
}

}  // namespace

InputFeed& inputFeed() {
    static InputFeed feed;
    return feed;
}

void InputFeed::useScript(std::vector<ScriptedEvent> events) {
    scripted_ = true;
    script_ = std::move(events);
    next_ = 0;
}

void InputFeed::recordTo(std::unique_ptr<InputRecording> recording) { recording_ = std::move(recording); }

void InputFeed::clear() { *this = InputFeed(); }

void InputFeed::windowEvent(InputDriver& input, const InputEvent& event) {
    if (scripted_) return;
    if (!recording_) {
        applyInputEvent(input, event);
        return;
    }
    // Motions between two reads come to one: the last place, or the sum of relative moves.
    if (!held_.empty() && held_.back().kind == event.kind && isMotion(event)) {
        InputEvent& last = held_.back();
        bool relative = event.kind == InputEvent::MouseMoveBy;
        last.x = relative ? last.x + event.x : event.x;
        last.y = relative ? last.y + event.y : event.y;
        return;
    }
    held_.push_back(event);
}

void InputFeed::read(InputDriver& input) {
    Clock& clock = runClock();
    clock.poll();
    if (host::framesShown != frame_) {
        frame_ = host::framesShown;
        reads_ = 0;
        pollingSince_ = clock.now();
    }
    ++reads_;
    reading_ = true;
    if (resetPending_) {
        resetPending_ = false;
        recording_->write({frame_, reads_, InputEvent{InputEvent::Reset}});
    }
    if (scripted_) deliverScript(input);
    else deliverHeldEvents(input);
    reading_ = false;
}

void InputFeed::devicesReset() {
    if (!recording_) return;
    if (reading_) recording_->write({frame_, reads_, InputEvent{InputEvent::Reset}});
    else resetPending_ = true;
}

// An event without a read is due at the first read after its frame's Flip; one with a read exactly at
// that read (or at the first read after, should the program have read less than in the recording).
bool InputFeed::due(const ScriptedEvent& event) const {
    if (event.frame != frame_ || event.read == 0) return event.frame <= frame_;
    return event.read <= reads_;
}

void InputFeed::deliverScript(InputDriver& input) {
    while (next_ < script_.size() && due(script_[next_])) deliver(input, script_[next_++].event);
    if (next_ == script_.size()) return;
    // A program waiting for a key by polling, without flipping, still gets it: after a frame's time of
    // polling, the next frame's events come early. Events placed at an exact read never do.
    const ScriptedEvent& waiting = script_[next_];
    uint64_t now = runClock().now();
    if (waiting.read != 0 || now - pollingSince_ < pollingForAFrame) return;
    pollingSince_ = now;
    int early = waiting.frame;
    while (next_ < script_.size() && script_[next_].frame == early && script_[next_].read == 0)
        deliver(input, script_[next_++].event);
}

void InputFeed::deliverHeldEvents(InputDriver& input) {
    std::vector<InputEvent> events;
    events.swap(held_);
    for (const InputEvent& event : events) deliver(input, event);
}

void InputFeed::deliver(InputDriver& input, const InputEvent& event) {
    applyInputEvent(input, event);
    // Resets write themselves (devicesReset); a relative motion is written as the place it led to.
    if (!recording_ || event.kind == InputEvent::Reset) return;
    InputEvent landed = event;
    if (event.kind == InputEvent::MouseMoveBy) {
        landed.kind = InputEvent::MouseMove;
        landed.x = static_cast<int>(input.mouse().storedAxis(MouseAxisX));
        landed.y = static_cast<int>(input.mouse().storedAxis(MouseAxisY));
    }
    recording_->write({frame_, reads_, landed});
}
