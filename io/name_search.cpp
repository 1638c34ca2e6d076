/*
 * Finds the first directory entry that matches a wildcard pattern. firstMatch splits the path at
 * its last slash, lists that folder with opendir and readdir, tests each entry with matches, and
 * keeps the byte-wise smallest name. matches adds one rule on top of fnmatch: a trailing ".*" also
 * accepts names with no dot.
 */
#include "io/name_search.h"

#include <dirent.h>
#include <fnmatch.h>

#include <cstring>

namespace {

bool matches(const std::string& pattern, const char* name) {
    if (fnmatch(pattern.c_str(), name, FNM_CASEFOLD | FNM_NOESCAPE) == 0) return true;
    // Example: pattern "*.*" fails fnmatch on "README", but because "README" has no dot it is
    // retried with "*" and matches.
    bool anyExtension = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0;
    return anyExtension && !std::strchr(name, '.') &&
           fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name, FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

}  // namespace

bool hasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string firstMatch(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string pattern = path.substr(folder.size());
    // Wildcards in the folder part are not expanded, so such a path matches nothing.
    if (pattern.empty() || hasWildcards(folder)) return {};
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return {};
    std::string first;
    while (dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || !matches(pattern, name)) continue;
        if (first.empty() || std::strcmp(name, first.c_str()) < 0) first = name;
    }
    closedir(listing);
    return first.empty() ? first : folder + first;
}
