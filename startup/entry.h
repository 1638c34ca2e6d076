// The process entry of a stand-alone executable: link the module image it carries and run it.
#pragma once
#include <string>

// Runs the program carried as resource 1111 of the executable at executablePath, with commandLine as the
// process's command line (program path first). Returns the exit code: 0 after a normal end or End, 1 after
// a runtime error or a processor fault. A fatal link error shows its message and exits from inside: 255
// for an image that cannot run, 1 for a missing symbol.
int vnWinMain(const std::string& executablePath, const std::string& commandLine);
