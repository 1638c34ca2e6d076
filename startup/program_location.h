// Where the running stand-alone program lies: the file it was loaded from (which carries its module) and
// its own folder (where the files it ships with are looked for). A bundle's launcher starts the executable
// through the loader it carries, with argv[0] set to the launcher's own path.
#pragma once
#include <string>

// The executable file: the name it was started by (the program the loader was asked to run, when the
// loader was started as a command), else /proc/self/exe, else argv0.
std::string ownExecutable(const char* argv0);

// The program's name: the last component of argv0 (a bundle's launcher passes its own path), else of the
// executable.
std::string ownName(const char* argv0, const std::string& executable);

// The folder of argv0 when it is a path (symbolic links followed), else the executable's folder; absolute.
std::string ownFolder(const char* argv0, const std::string& executable);
