/*
 * Walks a folder with the system's directory calls, handing out the two dot names itself and
 * skipping the system's own copies of them.
 */
#include "io/dir.h"

#include <cstring>

namespace {

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

Dir* Dir::open(const std::string& path) {
    DIR* listing = opendir(path.c_str());
    return listing ? new Dir(listing) : nullptr;
}

Dir::~Dir() { close(); }

void Dir::close() {
    if (listing_) closedir(listing_);
    listing_ = nullptr;
}

std::string Dir::next() {
    if (!listing_) return {};
    if (dotsGiven_ < 2) return ++dotsGiven_ == 1 ? "." : "..";
    while (dirent* entry = readdir(listing_)) {
        if (!isDotEntry(entry->d_name)) return entry->d_name;
    }
    // Closing here frees the listing early; later calls return the empty name at once.
    close();
    return {};
}
