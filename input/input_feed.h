// When input reaches the keyboard and mouse devices.
//
// Normally the window's events reach them as they come. A script (VORN_INPUT) takes the window's place:
// its keyboard, mouse and focus changes are ignored, and each scripted event is applied at the input read
// its frame names. A recording (VORN_RECORD) holds the window's events back to the next input read,
// applies them there and writes each down with the place of that read, so that a replay applies it at
// the same read and the program sees the same thing.
//
// An input read is any query of the keyboard or the mouse (KeyDown, GetKey, MouseX, …). Places are
// counted in frames (the Flips done so far) and in reads since the frame began.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "input/input_event.h"
#include "input/input_recording.h"
#include "input/input_script.h"

class InputDriver;

class InputFeed {
public:
    void useScript(std::vector<ScriptedEvent> events);
    void recordTo(std::unique_ptr<InputRecording> recording);
    // Back to the window's events as they come, nothing recorded.
    void clear();

    // Whether the window's keyboard, mouse and focus changes reach the program (not under a script).
    bool takesWindowInput() const { return !scripted_; }
    // Scripted or recorded: keys are read as on a US keyboard, and there are no joysticks, which neither
    // a script nor a recording holds.
    bool isDeterministic() const { return scripted_ || recording_; }

    // An event of the window.
    void windowEvent(InputDriver& input, const InputEvent& event);
    // A query of the keyboard or the mouse, after its pump: the events due there are applied.
    void read(InputDriver& input);
    // The devices were reset (a display switch, a suspension): a recording writes it down.
    void devicesReset();

private:
    void deliverScript(InputDriver& input);
    void deliverHeldEvents(InputDriver& input);
    void deliver(InputDriver& input, const InputEvent& event);
    bool due(const ScriptedEvent& event) const;

    bool scripted_ = false;
    std::vector<ScriptedEvent> script_;
    size_t next_ = 0;
    std::unique_ptr<InputRecording> recording_;
    std::vector<InputEvent> held_;  // window events waiting for the next read (recording)
    bool resetPending_ = false;     // a reset to write at the next read (recording)

    int frame_ = -1;
    int reads_ = 0;
    bool reading_ = false;
    uint64_t pollingSince_ = 0;  // virtual time the program began reading without flipping
};

InputFeed& inputFeed();
