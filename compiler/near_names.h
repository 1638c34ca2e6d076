// Names close to a misspelt one, for "did you mean" hints in messages.
#pragma once
#include <string>
#include <vector>

namespace vorn {

// The candidates within a few edits of name (letter case aside), nearest first, at most limit of them.
// An edit is a letter added, removed, changed, or two neighbours swapped; longer names allow more edits,
// and a name that begins with what was written counts as close. Names much farther than the nearest are
// left out.
std::vector<std::string> nearNames(const std::string& name, const std::vector<std::string>& candidates, size_t limit = 3);

// "; did you mean 'DrawImage'?" or "; did you mean 'a', 'b' or 'c'?"; empty when names is empty.
std::string didYouMean(const std::vector<std::string>& names);

}  // namespace vorn
