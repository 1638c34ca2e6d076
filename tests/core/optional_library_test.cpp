// Libraries opened on first use: a table is complete only when the library and every function are found,
// and every library the runtime lists can be opened here with the names the build found.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <string>

#include "core/optional_library.h"

namespace {

struct MathFunctions {
    VORN_LIBRARY_FUNCTION(cos)
};

struct OneMissing {
    VORN_LIBRARY_FUNCTION(cos)
    double (*vornNoSuchFunction)(double) = nullptr;
};

}  // namespace

TEST(OptionalLibraries, ATableIsCompleteOnlyWithTheLibraryAndEveryFunction) {
    OptionalLibraries library({"libm.so.6"});
    MathFunctions table;
    VORN_FIND_FUNCTION(cos)
    ASSERT_TRUE(library.complete());
    EXPECT_EQ(table.cos(0.0), 1.0);

    OptionalLibraries partly({"libm.so.6"});
    OneMissing missing;
    partly.find(missing.cos, "cos");
    partly.find(missing.vornNoSuchFunction, "vornNoSuchFunction");
    EXPECT_FALSE(partly.complete());
    EXPECT_EQ(missing.vornNoSuchFunction, nullptr);

    OptionalLibraries absent({"libm.so.6", "libvorn-no-such-library.so.1"});
    EXPECT_FALSE(absent.complete()) << "a library of the set is missing";
    EXPECT_EQ(openLibraries<OneMissing>({"libm.so.6"}, [](OptionalLibraries& library, OneMissing& table) {
                  VORN_FIND_FUNCTION(cos)
                  library.find(table.vornNoSuchFunction, "vornNoSuchFunction");
              }),
              nullptr);
}

TEST(OptionalLibraries, EveryListedLibraryOpens) {
    int count = 0;
    for (const char* const* file = optionalLibraryFiles; *file; ++file, ++count) {
        // Left open, as the runtime leaves the libraries it opens: what a library keeps for the life of the
        // process then still has its name when the sanitizer build looks for leaks at the end.
        void* handle = dlopen(*file, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << *file << ": " << dlerror();
    }
    EXPECT_GE(count, 8);
}
