/*
 * Chooses a per-user folder under the cache home for the X compose cache, creating it owner-only.
 * It exports that folder as XCOMPOSECACHE unless the variable is already set.
 */
#include "host/compose_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Each missing folder of path made with the given mode; true when path is a folder afterwards.
bool makeFolders(const std::string& path, mode_t mode) {
    // Starting at 1 skips the leading slash. For "/a/b", mkdir is called on "/a" and then on
    // "/a/b", the whole path once find gives npos.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        // EEXIST also covers a file of that name, which the final stat rejects.
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string cacheHome() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Relative values are ignored.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache";
    return "";
}

}  // namespace

std::string composeCacheFolder() {
    // Nothing is done when XCOMPOSECACHE is already set, when there is no X display, or when
    // running as root.
    if (std::getenv("XCOMPOSECACHE") || !std::getenv("DISPLAY") || geteuid() == 0) return "";
    std::string home = cacheHome();
    if (home.empty()) return "";
    std::string folder = home + "/vorn/xcompose";
    return makeFolders(folder, 0700) ? folder : "";
}

void useComposeCache() {
    std::string folder = composeCacheFolder();
    if (!folder.empty()) setenv("XCOMPOSECACHE", folder.c_str(), 0);
}
