#include "core/program_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

bool exists(const std::string& path) {
    struct stat64 status;
    return lstat64(path.c_str(), &status) == 0;
}

// The entry of folder whose name equals name but for ASCII case; the first in byte order when several do.
// Empty when there is none or the folder cannot be read.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return {};
    std::string best;
    while (dirent* entry = readdir(listing)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
    }
    closedir(listing);
    return best;
}

// The path with each component that does not exist as spelled replaced by an entry of its folder that
// differs only in case.
std::string matchComponents(const std::string& spelled) {
    if (spelled.empty() || exists(spelled)) return spelled;

    std::string resolved;
    size_t start = 0;
    while (start <= spelled.size()) {
        size_t end = spelled.find('/', start);
        if (end == std::string::npos) end = spelled.size();
        std::string name = spelled.substr(start, end - start);
        std::string folder = resolved;
        if (!name.empty() && name != "." && name != ".." && !exists(folder + name)) {
            std::string found = findIgnoringCase(folder, name);
            if (found.empty()) return resolved + spelled.substr(start);  // nothing further can match
            name = found;
        }
        resolved += name;
        if (end < spelled.size()) resolved += '/';
        start = end + 1;
    }
    return resolved;
}

std::string ownFolder;

}  // namespace

std::string resolveProgramPath(const std::string& path) {
    std::string spelled = path.substr(0, path.find('\0'));  // the system ends a name at its first NUL
    std::replace(spelled.begin(), spelled.end(), '\\', '/');
    std::string here = matchComponents(spelled);
    if (ownFolder.empty() || here.empty() || here[0] == '/' || exists(here)) return here;
    std::string there = matchComponents(ownFolder + '/' + spelled);
    return exists(there) ? there : here;
}

void setProgramFolder(const std::string& folder) { ownFolder = folder; }

const std::string& programFolder() { return ownFolder; }
