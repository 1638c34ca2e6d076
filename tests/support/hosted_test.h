// The frame most module tests run in, as a program would: the string pool and a real host (with SDL's
// offscreen and dummy drivers), inside a fresh current folder that is removed afterwards. Debug mode is off
// unless a case sets it. Fixtures of a module create and destroy that module around these.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/rt_string.h"
#include "host/host_runtime.h"
#include "startup/library_module.h"
#include "startup/runtime_error.h"
#include "support/run_process.h"

class HostedTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        folder_ = makeTempDir();
        std::filesystem::current_path(folder_);
        ASSERT_TRUE(basic_create());
        host_ = HostRuntime::create(nullptr, "", nullptr);
        ASSERT_NE(host_, nullptr);
        debugMode = false;
    }

    void TearDown() override {
        debugMode = false;
        HostRuntime::destroy(host_);
        EXPECT_EQ(activeStringCount(), 0) << "strings leaked";
        basic_destroy();
        std::filesystem::current_path(previousFolder_);
        std::filesystem::remove_all(folder_);
    }

    // The absolute path of a name inside the case's folder.
    std::string inFolder(const std::string& name) const { return folder_ + "/" + name; }

    HostRuntime* host_ = nullptr;
    std::string folder_;

private:
    std::filesystem::path previousFolder_;
};
