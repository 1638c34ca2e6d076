// Scripted input (VORN_INPUT) and recordings (VORN_RECORD), one event a line:
//   FRAME down CODE      a key goes down (CODE as KeyDown numbers keys, 1 to 255)
//   FRAME up CODE        a key comes up
//   FRAME type TEXT      each character of TEXT (the rest of the line, "#" included) typed: its key
//                        pressed and released, the character queued as typed
//   FRAME mouse X Y      the pointer moves to a display pixel
//   FRAME press BUTTON   a mouse button goes down (1 left, 2 right, 3 middle)
//   FRAME release BUTTON
//   FRAME wheel DZ       the wheel turns DZ notches (fractions allowed), positive away from the user
//   FRAME reset          every key and button up, nothing queued, pointer at 0, 0 (the window lost focus)
// FRAME is the number of Flips done before the event. "FRAME:READ" places an event exactly at the
// READth input read after that Flip; recordings are written so. "#" starts a comment; frames never go
// back.
#pragma once
#include <string>
#include <vector>

#include "input/input_event.h"

struct ScriptedEvent {
    int frame = 0;
    int read = 0;  // 0 for the frame's first input read; n for exactly the nth
    InputEvent event;
};

struct ScriptProblem {
    int line = 0;
    std::string text;
};

// The events of a script, in order; false with the first bad line.
bool parseInputScript(const std::string& script, std::vector<ScriptedEvent>& events, ScriptProblem& problem);

// An event as one line of a script, without the line end. Relative motion is not written: a recording
// writes where the pointer went.
std::string scriptLine(const ScriptedEvent& event);
