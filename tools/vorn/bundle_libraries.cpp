#include "tools/vorn/bundle_libraries.h"

#include <dlfcn.h>
#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <sstream>

#include "core/optional_library.h"

extern char** environ;

namespace {

// Libraries that the executable's libraries open by name while running, so the loader does not list them:
// SDL's X11 window system with its extensions, its ALSA and PulseAudio sound, its joystick hot-plugging and
// its resampler. Left out: OpenGL, EGL and Vulkan (their drivers belong to the machine, so the launcher
// asks SDL to draw without them) and back ends that need plugin folders of their own (PipeWire, libdecor).
const char* const loadedByName[] = {
    "libX11.so.6",   "libX11-xcb.so.1",   "libXext.so.6",  "libXcursor.so.1", "libXi.so.6",
    "libXrandr.so.2", "libXss.so.1",      "libXfixes.so.3", "libxkbcommon.so.0", "libasound.so.2",
    "libpulse.so.0", "libpulse-simple.so.0", "libudev.so.1", "libsamplerate.so.0",
};

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// What a program writes to standard output; false when it cannot be started or fails.
bool outputOf(const std::vector<std::string>& argv, std::string& output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child;
    int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LibrarySet {
public:
    void add(const std::string& name, const std::string& path) {
        std::string file = realPath(path);
        if (file.empty() || !names_.insert(name).second) return;
        libraries_.push_back({name, file});
    }
    std::vector<SharedLibrary> take() { return std::move(libraries_); }

private:
    std::set<std::string> names_;
    std::vector<SharedLibrary> libraries_;
};

// The loader's list: "\tNAME => PATH (ADDRESS)" for each library, "\tPATH (ADDRESS)" for the loader itself
// and for the kernel's virtual library, which has no file.
bool addListed(const std::string& executable, LibrarySet& set) {
    std::string listing;
    if (!outputOf({loaderPath, "--list", executable}, listing)) return false;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        size_t arrow = line.find(" => ");
        size_t start = line.find_first_not_of(" \t");
        size_t address = line.rfind(" (");
        if (arrow == std::string::npos || start == std::string::npos || address == std::string::npos || address < arrow) continue;
        set.add(line.substr(start, arrow - start), line.substr(arrow + 4, address - arrow - 4));
    }
    return true;
}

// Opening a library here, in a 32-bit process like the program, lets the loader find it and whatever it
// needs; every object loaded then is listed under the name it was found by.
int addLoadedObject(dl_phdr_info* info, size_t, void* data) {
    std::string path = info->dlpi_name ? info->dlpi_name : "";
    if (path.find('/') != std::string::npos) static_cast<LibrarySet*>(data)->add(baseName(path), path);
    return 0;
}

}  // namespace

std::vector<SharedLibrary> neededLibraries(const std::string& executable, std::string& error) {
    LibrarySet set;
    set.add("ld-linux.so.2", loaderPath);
    if (!addListed(executable, set)) {
        error = "the loader " + std::string(loaderPath) + " cannot list the libraries of " + executable;
        return {};
    }
    for (const char* name : loadedByName) dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    // The runtime's own libraries for pictures, sounds, movies and sessions, which it opens when first needed.
    for (const char* const* name = optionalLibraryFiles; *name; ++name) dlopen(*name, RTLD_LAZY | RTLD_LOCAL);
    dl_iterate_phdr(addLoadedObject, &set);
    return set.take();
}
