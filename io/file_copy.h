// Copies one file over another, replacing what the target held.
#pragma once
#include <string>

// Paths of this system. False when the source is not a readable file, the target cannot be written, or
// both name the same file (a copy onto itself would empty it).
bool copyFile(const std::string& from, const std::string& to);
