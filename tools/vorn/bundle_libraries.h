// The shared libraries a stand-alone executable needs on a machine that has none of them: the loader, the
// C library and everything the executable links, as the 32-bit loader resolves them here, and the
// libraries that those load by name while running (the window-system and sound back ends of SDL, the
// runtime's libraries for pictures, sounds, movies and sessions), with everything these need in turn.
#pragma once
#include <string>
#include <vector>

struct SharedLibrary {
    std::string name;  // the name the loader looks for (the soname), the file's name in the bundle
    std::string file;  // where it lies on this machine, symbolic links followed
};

// The 32-bit loader, the path that 32-bit executables name as their interpreter.
constexpr const char* loaderPath = "/lib/ld-linux.so.2";

// Every library executable needs, the loader first. Sets error and returns nothing when the loader cannot
// list them.
std::vector<SharedLibrary> neededLibraries(const std::string& executable, std::string& error);
