// execute driven in-process by a debugging host of the test's own, as an outside host would drive it.
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "host/host_runtime.h"
#include "startup/library_modules.h"
#include "startup/runtime_error.h"
#include "startup/runtime_interface.h"
#include "support/recording_debug_host.h"
#include "support/sanitizer_build.h"

namespace {

std::vector<std::string> run(void (*entry)(), const char* arguments = "") {
    RecordingDebugHost host;
    runtimeGetRuntime()->execute(entry, arguments, &host);
    return host.messages;
}

std::string seenArguments;
bool seenDebugMode;

}  // namespace

TEST(Execute, EndsOfAProgram) {
    EXPECT_EQ(run([] {}), std::vector<std::string>{"Program has ended"});
    EXPECT_EQ(run([] { endProgram(); }), std::vector<std::string>{});
    EXPECT_EQ(run([] { raiseRuntimeError("Image does not exist"); }),
              std::vector<std::string>{"serious: Image does not exist"});
}

TEST(Execute, ArgumentsAreTrimmedAndDebugModeIsOn) {
    run([] {
        seenArguments = currentHost()->commandLine();
        seenDebugMode = debugMode;
    }, "  level 2  ");
    EXPECT_EQ(seenArguments, "level 2");
    EXPECT_TRUE(seenDebugMode);
    EXPECT_FALSE(debugMode);
}

// A debugging host that shows its messages on standard error, where a death test can see them.
struct ErrorStreamDebugHost final : DebugHost {
    void resumed() override {}
    void suspended() override {}
    void statement(int, const char*) override {}
    void enterScope(void*, const char*, const char*) override {}
    void leaveScope() override {}
    void log(const char*) override {}
    void message(const char* text, bool serious) override { std::fprintf(stderr, "%s%s\n", serious ? "serious: " : "", text); }
    void reserved() override {}
};

// A fault inside a command (here, code that is not the linked program's) may have left a lock held or the
// heap broken: the process reports it, to the debugging host or else on standard error, and leaves at once
// without the usual end.
TEST(ExecuteDeathTest, FaultsInsideCommandsEndTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A store the undefined-behaviour sanitizer cannot see coming, so that the processor faults.
    ProgramEntry faulting = [] { asm volatile("movl $1, 0" ::: "memory"); };
    EXPECT_EXIT(runtimeGetRuntime()->execute(faulting, "", nullptr), testing::ExitedWithCode(1),
                "Memory access violation");
    ErrorStreamDebugHost host;
    EXPECT_EXIT(runtimeGetRuntime()->execute(faulting, "", &host), testing::ExitedWithCode(1),
                "serious: Memory access violation");
}

// More than a 32-bit process can ever get; volatile, so the compiler does not judge the request itself.
volatile size_t impossibleSize = 0xFFFFFF00u;

TEST(Execute, FailedAllocationsBecomeRuntimeErrors) {
    if (underAddressSanitizer()) GTEST_SKIP() << hugeRequestSkip;
    auto messages = run([] {
        void* impossible = ::operator new(impossibleSize);
        ::operator delete(impossible);
    });
    EXPECT_EQ(messages, std::vector<std::string>{"serious: Out of memory"});
    void* impossible = nullptr;
    EXPECT_THROW(impossible = ::operator new(impossibleSize), std::bad_alloc);  // outside a run: as usual
    ::operator delete(impossible);
}

TEST(Execute, FloatsRunInSinglePrecisionRoundingToEven) {
    static float sum;
    static int rounded[3];
    run([] {
        volatile float big = 16777216.0f, one = 1.0f;
        sum = big + one;  // 2^24 + 1 is not representable in single precision
        volatile float values[3] = {2.5f, 3.5f, -2.5f};
        for (int i = 0; i < 3; ++i) asm volatile("flds %1\n\tfistpl %0" : "=m"(rounded[i]) : "m"(values[i]));
    });
    EXPECT_EQ(sum, 16777216.0f);
    EXPECT_EQ(rounded[0], 2);
    EXPECT_EQ(rounded[1], 4);
    EXPECT_EQ(rounded[2], -2);
}

TEST(Execute, AsyncEndFromAnotherThreadEndsTheWait) {
    auto messages = run([] {
        std::thread([] { runtimeGetRuntime()->asyncEnd(); }).join();
        if (!currentHost()->delay(10000)) endProgram();
        raiseRuntimeError("delay did not see the end request");
    });
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST(Execute, EndRequestWakesASuspendedPump) {
    auto messages = run([] {
        HostRuntime& host = *currentHost();
        host.requestSuspend();
        std::thread ender([] {
            SDL_Delay(50);
            runtimeGetRuntime()->asyncEnd();
        });
        bool running = host.pumpMessages();  // blocks while suspended until the request arrives
        ender.join();
        if (running || host.pumpMessages()) raiseRuntimeError("still running");
        host.runtimeError("not shown: the debugging host is gone");
        endProgram();
    });
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST(Execute, DelayZeroPumpsOnceAndContinues) {
    auto messages = run([] {
        if (!currentHost()->delay(0)) raiseRuntimeError("delay(0) ended the program");
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Program has ended"});
}

// A module that cannot start is named in a message that is not serious (nothing is shown without a
// debugging host), the modules before it are destroyed, and a later start succeeds.
TEST(Execute, AModuleThatCannotStartIsNamed) {
    RecordingDebugHost debugHost;
    HostRuntime* host = HostRuntime::create(nullptr, "", &debugHost);
    ASSERT_NE(host, nullptr);
    FileSystem* taken = host->openFileSystem();  // the file system module cannot have its own
    EXPECT_FALSE(createLibraryModules());
    EXPECT_EQ(debugHost.messages, std::vector<std::string>{"Startup Error: filesystem_create failed"});
    host->closeFileSystem(taken);
    EXPECT_TRUE(createLibraryModules());
    destroyLibraryModules();
    HostRuntime::destroy(host);
}
