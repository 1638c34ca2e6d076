#include "startup/program_location.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// The kernel hands over the name the program was started by, and the loader, when started as a command,
// replaces it with the program's; it is tried first, since /proc/self/exe then names the loader.
std::string ownExecutable(const char* argv0) {
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (started && access(started, R_OK) == 0) return started;
    if (access("/proc/self/exe", R_OK) == 0) return "/proc/self/exe";
    return argv0 ? argv0 : "";
}

std::string ownFolder(const char* argv0, const std::string& executable) {
    std::string path = argv0 && std::string(argv0).find('/') != std::string::npos ? realPath(argv0) : std::string();
    if (path.empty()) path = realPath(executable);
    return path.empty() ? std::string() : folderOf(path);
}

std::string ownName(const char* argv0, const std::string& executable) {
    std::string path = argv0 && *argv0 ? argv0 : executable;
    return path.substr(path.rfind('/') + 1);
}
