// What follows each Flip: the frame is counted, its picture is written when frame capture asks for it
// (VORN_CAPTURE, VORN_CAPTURE_FRAMES), and the run ends after its last frame (VORN_FRAMES).
#pragma once
#include <string>

#include "graphics/frame_list.h"

// The pictures of the listed frames (of every frame when everyFrame is set) go to folder as
// frameNNNNNN.bmp, 24 bits a pixel.
void captureFrames(const std::string& folder, const FrameList& frames, bool everyFrame);
// The run ends normally, as End, after this many frames; 0 for no end.
void endAfterFrames(int frames);
// No capture and no end.
void clearShownFrameSettings();

// A Flip was just done: counts it, writes its picture if asked, and ends the run after the last frame.
void frameShown();
