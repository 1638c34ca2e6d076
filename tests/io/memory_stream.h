// A stream over bytes in memory for the stream-command tests: it records the counts asked of it, and its
// end state after the input is used up is chosen by the test (a socket that stays open reports 0).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "io/stream.h"

class MemoryStream : public Stream {
public:
    explicit MemoryStream(std::vector<uint8_t> input = {}, int32_t endState = 1)
        : input_(std::move(input)), endState_(endState) {}

    int32_t read(void* buffer, int32_t count) override {
        readCounts.push_back(count);
        int32_t take = std::min<int32_t>(count, static_cast<int32_t>(input_.size() - position_));
        if (take > 0) std::memcpy(buffer, input_.data() + position_, static_cast<size_t>(take));
        position_ += static_cast<size_t>(std::max(take, 0));
        return std::max(take, 0);
    }
    int32_t write(const void* buffer, int32_t count) override {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        output.insert(output.end(), bytes, bytes + count);
        return count;
    }
    int32_t avail() override { return static_cast<int32_t>(input_.size() - position_); }
    int32_t eof() override { return position_ < input_.size() ? 0 : endState_; }

    int32_t handle() { return streamHandle(this); }

    std::vector<int32_t> readCounts;
    std::vector<uint8_t> output;

private:
    std::vector<uint8_t> input_;
    size_t position_ = 0;
    int32_t endState_;
};
