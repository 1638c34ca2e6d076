// The fonts a bundle carries: the faces fontconfig chooses here for the family names programs commonly ask
// for, in every weight and slant, and a fontconfig configuration that makes the same choices from the
// bundle's own copies on any machine.
#pragma once
#include <string>

// Copies the faces into folder/fonts and writes folder/fonts.conf. Returns an error text, empty on success.
std::string writeBundleFonts(const std::string& folder);
