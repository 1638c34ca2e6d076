// Shared by the language-core tests: operations looked up by their registered names, a fixture that runs
// each case like a program (fresh core modules, single-precision x87) and checks that it leaked nothing,
// and the capture of runtime errors.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "core/objects.h"
#include "core/rt_string.h"
#include "core/tracked_alloc.h"
#include "startup/fpu_state.h"
#include "startup/library_module.h"
#include "startup/library_modules.h"
#include "startup/runtime_error.h"
#include "support/address_space_cap.h"
#include "support/sanitizer_build.h"
#include "support/runtime_error_capture.h"

namespace core_test {

inline std::map<std::string, int32_t>& symbolTable() {
    static std::map<std::string, int32_t> symbols;
    return symbols;
}

inline std::map<std::string, int32_t>& registeredSymbols() {
    if (symbolTable().empty()) linkAllModules([](const char* name, int32_t value) { symbolTable()[name] = value; });
    return symbolTable();
}

// The entry point registered under name, called through a pointer of the type compiled code assumes.
template <class Function>
Function* registered(const char* name) {
    auto found = registeredSymbols().find(name);
    if (found == registeredSymbols().end()) {
        ADD_FAILURE() << name << " is not registered";
        return nullptr;
    }
    return reinterpret_cast<Function*>(static_cast<intptr_t>(found->second));
}

// The text of a string result, which is released.
inline std::string take(RtString* string) { return takeString(string); }

// Each case runs on freshly created core modules with the x87 set as for a program; afterwards no string
// or instance may be left alive, and module destruction must leave no block behind.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fpu_.emplace();
        ASSERT_TRUE(basic_create());
        ASSERT_TRUE(math_create());
        ASSERT_TRUE(string_create());
        stringsAtStart_ = activeStringCount();
    }

    // Checks that a case's own work gave back every string and instance it made.
    void expectNothingLeaked() {
        EXPECT_EQ(activeStringCount(), stringsAtStart_) << "strings leaked";
        EXPECT_EQ(activeObjectCount(), 0) << "objects not deleted";
        EXPECT_EQ(unreleasedObjectCount(), 0) << "objects not released";
    }

    void TearDown() override {
        expectNothingLeaked();
        string_destroy();
        math_destroy();
        basic_destroy();
        EXPECT_EQ(activeStringCount(), 0);
        EXPECT_EQ(trackedBlockCount(), 0u);
        fpu_.reset();
    }

private:
    std::optional<FpuRunState> fpu_;
    int stringsAtStart_ = 0;
};

}  // namespace core_test
