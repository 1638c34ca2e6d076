// Message boxes. Every text shown is also written to standard error, so that it is never lost when no box
// can be shown (no display, or SDL's offscreen or dummy video driver, as in tests).
#pragma once
#include <string>

// Shows text with an OK button and waits for it; returns at once when no box can be shown.
void showMessageBox(const std::string& caption, const std::string& text);

// Asks an OK/Cancel question; true for OK, and true when no box can be shown.
bool confirmBox(const std::string& caption, const std::string& text);
