// The process entry of a stand-alone executable: link the module image it carries and run it.
#pragma once
#include <string>

// Runs the program carried as resource 1111 of the executable at executablePath, with commandLine as the
// process's command line (program path first). Returns the exit code; a fatal link error shows its message
// and exits from inside.
int vnWinMain(const std::string& executablePath, const std::string& commandLine);
