#include "startup/program_location.h"

#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// The first object the loader lists is the program; it has a name only when the loader was started as a
// command with the program as its argument.
int takeFirstName(dl_phdr_info* info, size_t, void* data) {
    if (info->dlpi_name) *static_cast<std::string*>(data) = info->dlpi_name;
    return 1;
}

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

std::string ownExecutable(const char* argv0) {
    std::string loaded;
    dl_iterate_phdr(takeFirstName, &loaded);
    if (!loaded.empty()) return loaded;
    if (access("/proc/self/exe", R_OK) == 0) return "/proc/self/exe";
    return argv0 ? argv0 : "";
}

std::string ownFolder(const char* argv0, const std::string& executable) {
    std::string path = argv0 && std::string(argv0).find('/') != std::string::npos ? realPath(argv0) : std::string();
    if (path.empty()) path = realPath(executable);
    return path.empty() ? std::string() : folderOf(path);
}
