/*
 * Turns a comma-separated text of frame numbers and FIRST-LAST ranges into inclusive pairs, and
 * answers whether a frame falls in any pair. parse clears the earlier list before it reads;
 * contains scans the pairs in order, and overlapping pairs are allowed.
 */
#include "graphics/frame_list.h"

#include <charconv>
#include <sstream>

namespace {

// A frame number with blanks around it allowed.
bool parseFrame(const std::string& text, int& frame) {
    // Only spaces are trimmed, so " 12 " gives 12, while a tab, a plus sign or 0 makes the item
    // invalid.
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    const char* end = text.data() + last + 1;
    auto [stop, error] = std::from_chars(text.data() + first, end, frame);
    return error == std::errc() && stop == end && frame >= 1;
}

}  // namespace

bool FrameList::parse(const std::string& text, std::string& problem) {
    ranges_.clear();
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        // The item is split at its first dash: "3--5" gives a second part of "-5", which fails the
        // rule of starting from 1, and "-5" has an empty first part.
        size_t dash = item.find('-');
        int first = 0, last = 0;
        bool valid;
        if (dash == std::string::npos) {
            valid = parseFrame(item, first);
            last = first;
        } else {
            valid = parseFrame(item.substr(0, dash), first) && parseFrame(item.substr(dash + 1), last) && first <= last;
        }
        if (!valid) {
            problem = "'" + item + "' is neither a frame number (from 1) nor a range of them (FIRST-LAST)";
            return false;
        }
        ranges_.emplace_back(first, last);
    }
    // getline yields no item after a trailing comma, so "1,2," would pass without this check;
    // empty text yields no ranges at all.
    if (ranges_.empty() || text.back() == ',') {
        problem = "no frame numbers in '" + text + "'";
        return false;
    }
    return true;
}

bool FrameList::contains(int frame) const {
    for (const auto& [first, last] : ranges_)
        if (frame >= first && frame <= last) return true;
    return false;
}
