/*
 * Suggests names close to a misspelt one and words the hint. nearNames lowercases the name and
 * each candidate, then measures them with editDistance, bounded by allowedEdits. It also lets long
 * enough prefixes through, then sorts by distance and keeps those within one edit of the nearest,
 * up to limit and without repeats. didYouMean joins that list into a message suffix.
 */
#include "compiler/near_names.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

std::string lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Edits between a and b, counting a swap of neighbours as one; stops counting past limit.
size_t editDistance(const std::string& a, const std::string& b, size_t limit) {
    size_t n = a.size(), m = b.size();
    // A length gap larger than limit settles the answer without building the table.
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
    for (size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The swap rule makes "ab" to "ba" cost 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// "abc" allows 1 edit, "print" 2, "drawimage" 3.
size_t allowedEdits(const std::string& name) { return name.size() <= 3 ? 1 : name.size() <= 6 ? 2 : 3; }

}  // namespace

std::vector<std::string> nearNames(const std::string& name, const std::vector<std::string>& candidates, size_t limit) {
    std::string wanted = lower(name);
    size_t allowed = allowedEdits(wanted);
    std::vector<std::pair<size_t, std::string>> found;
    for (const std::string& candidate : candidates) {
        std::string other = lower(candidate);
        // A case-only match is the name itself, so it is never suggested.
        if (other == wanted) continue;
        // A name that starts with what was typed is close however much longer it is ("Draw" -> "DrawImage").
        size_t distance = editDistance(wanted, other, allowed);
        // Prefix matches need at least four letters typed and rank as the farthest allowed.
        if (distance > allowed && other.rfind(wanted, 0) == 0 && wanted.size() >= 4) distance = allowed;
        if (distance <= allowed) found.push_back({distance, candidate});
    }
    // Stable, so ties keep the candidates' order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [distance, candidate] : found) {
        // With the nearest at 1, names at 1 and 2 are kept and the first at 3 stops the list.
        if (names.size() == limit || distance > found.front().first + 1) break;  // far behind the nearest
        // Equal spellings among the candidates appear once.
        if (std::find(names.begin(), names.end(), candidate) == names.end()) names.push_back(candidate);
    }
    return names;
}

std::string didYouMean(const std::vector<std::string>& names) {
    if (names.empty()) return "";
    std::string text = "; did you mean ";
    for (size_t i = 0; i < names.size(); ++i) {
        // Three names give "'a', 'b' or 'c'"; two give "'a' or 'b'".
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += "'" + names[i] + "'";
    }
    return text + "?";
}

}  // namespace vorn
