// The window's side of the display: opening and closing displays in the three display modes, presenting
// frames (graphics/presentation.h: at 1:1 without a renderer, through the renderer where the window scales
// them), flipping, the refresh of windowed displays whose front buffer changed without a flip, the
// vertical-blank wait, the pointer and the gamma ramps.
#pragma once

class GraphicsDisplay;

namespace displays {

enum DisplayFlags { WindowedDisplay = 1, ScaledDisplay = 2 };

// Null when a display is open already or the mode cannot be set. VORN_DISPLAY=window (or scaledwindow)
// in the environment turns full-screen requests into windowed ones.
GraphicsDisplay* openDisplay(int width, int height, int depth, int driverIndex, int flags);
// Does nothing unless display is the open one.
void closeDisplay(GraphicsDisplay* display);

// Shows the back buffer: full screen flips the two buffers; windows show the shared pixels. With vwait the
// frame waits for the vertical blank (the renderer's vertical sync where it works, else a sleep to the next
// refresh tick).
void flip(bool vwait);
// Shows the front buffer as it is now.
void refreshWindow();
// Sleeps until the next refresh tick of the screen.
void waitVerticalBlank();
// The periodic check of windowed displays: shows the front buffer when it changed since last shown.
void refreshIfChanged();

// The event the refresh timer posts every 100 ms while a window display is open.
bool isRefreshEvent(unsigned type);
// The same refresh driven by a virtual clock, which has no timer thread: run after every pump of the host,
// as the open display's host client.
void refreshWhenDue();

// Whether the pointer shows over the window (never in full screen).
void setPointerVisible(bool visible);
// Sends the display's gamma ramps to the screen where the window system allows it (full screen only).
void updateGamma();

}  // namespace displays
