// Shared by the stream, file and bank tests: a fixture that starts the modules they need around a real
// host, in a fresh current folder of real files, and helpers for strings, file bytes and runtime errors.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/rt_string.h"
#include "host/host_runtime.h"
#include "startup/library_module.h"
#include "startup/runtime_error.h"
#include "startup/runtime_interface.h"
#include "support/run_process.h"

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

// The text of the runtime error that body raised; nullopt when it returned normally.
template <class Body>
std::optional<std::string> runtimeErrorOf(Body body) {
    static RunContext context;
    static Body* pending;
    pending = &body;
    enterRunContext(context);
    bool raised = sigsetjmp(context.jump, 1) != 0;
    if (!raised) (*pending)();
    leaveRunContext(context);
    if (!raised) return std::nullopt;
    return std::string(context.text ? context.text : "");
}

// Each case runs with the string pool, the stream, file and bank modules and a host, as in a program,
// inside an empty current folder that is removed afterwards. Debug mode is off unless a case sets it.
class IoTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        folder_ = makeTempDir();
        std::filesystem::current_path(folder_);
        ASSERT_TRUE(basic_create());
        host_ = HostRuntime::create(nullptr, "", nullptr);
        ASSERT_NE(host_, nullptr);
        ASSERT_TRUE(stream_create());
        ASSERT_TRUE(filesystem_create());
        ASSERT_TRUE(bank_create());
        debugMode = false;
    }

    void TearDown() override {
        debugMode = false;
        bank_destroy();
        filesystem_destroy();
        stream_destroy();
        HostRuntime::destroy(host_);
        EXPECT_EQ(activeStringCount(), 0) << "strings leaked";
        basic_destroy();
        std::filesystem::current_path(previousFolder_);
        std::filesystem::remove_all(folder_);
    }

    // The absolute path of a name inside the case's folder.
    std::string inFolder(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;

private:
    std::filesystem::path previousFolder_;
    HostRuntime* host_ = nullptr;
};

}  // namespace io_test
