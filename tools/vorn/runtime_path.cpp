/*
 * Finds programs shipped with the tool in the folder of the running executable, read through
 * /proc/self/exe.
 */
#include "tools/vorn/runtime_path.h"

#include <unistd.h>

#include <climits>

std::string besideTool(const std::string& name) {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // When the link cannot be read, the bare name is returned, so it resolves against the current
    // directory.
    if (length <= 0) return name;
    std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.rfind('/') + 1) + name;
}

std::string runtimeExecutablePath() { return besideTool("vornrt"); }
