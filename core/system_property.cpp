#include "core/system_property.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// A folder in the form CurrentDir gives: backslash separators, exactly one at the end; empty stays empty.
// Programs join names to it with a backslash and test for one at its end; their paths resolve either way.
std::string asFolder(std::string path) {
    if (path.empty()) return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    while (path.size() > 1 && path.back() == '\\') path.pop_back();
    if (path.back() != '\\') path += '\\';
    return path;
}

std::string executableFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return {};
    std::string executable(path, static_cast<size_t>(length));
    size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return {};
    return asFolder(executable.substr(0, slash == 0 ? 1 : slash));
}

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return asFolder(folder && *folder ? folder : "/tmp");
}

}  // namespace

std::string systemProperty(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (key == "cpu") return "Intel";
    if (key == "os") return "Linux";
    if (key == "appdir") return executableFolder();
    if (key == "windowsdir") return asFolder("/usr/share");
    if (key == "systemdir") return asFolder("/usr/bin");
    if (key == "tempdir") return temporaryFolder();
    return {};
}
