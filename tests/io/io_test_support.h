// Shared by the stream, file and bank tests: a fixture that starts the modules they need around a real
// host, in a fresh current folder of real files, and helpers for strings, file bytes and runtime errors.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/rt_string.h"
#include "support/hosted_test.h"
#include "support/run_process.h"
#include "support/runtime_error_capture.h"

namespace io_test {

using Bytes = std::vector<uint8_t>;

// A new string argument for a command, which consumes it.
inline RtString* arg(const std::string& text) { return newString(text); }

// The text of a string result, which is released.
inline std::string take(RtString* string) { return takeString(string); }

inline Bytes fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void makeFile(const std::string& path, const Bytes& bytes) { writeFile(path, bytes); }

// Each case runs with the stream, file and bank modules created, in the frame of a hosted test.
class IoTest : public HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stream_create());
        ASSERT_TRUE(filesystem_create());
        ASSERT_TRUE(bank_create());
    }

    void TearDown() override {
        bank_destroy();
        filesystem_destroy();
        stream_destroy();
        HostedTest::TearDown();
    }
};

}  // namespace io_test
