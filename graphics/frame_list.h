// A list of frame numbers as VORN_CAPTURE_FRAMES gives it: numbers and ranges, "1,120,300-305".
#pragma once
#include <string>
#include <utility>
#include <vector>

class FrameList {
public:
    // The list in text; false with what is wrong. Frames count from 1; a range's end is not below its start.
    bool parse(const std::string& text, std::string& problem);
    bool contains(int frame) const;

private:
    std::vector<std::pair<int, int>> ranges_;
};
