// How the process of a run ends when something goes wrong on the way: a stale buffer, a fault on a broken
// heap, a signal. Each case runs the real tool as a child with a time limit, so a hang fails the test.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/run_process.h"
#include "support/sanitizer_build.h"

namespace {

const std::string vorn = std::string(VORN_BIN_DIR) + "/vorn";
// Far more than a prompt end takes on a busy machine, far less than forever.
constexpr int promptly = 20;

// vorn run of the program, with checks and with --release, ends promptly with status 1 and standard error
// starting with the report each gives.
void expectRuntimeErrorEnd(const std::string& program, const std::string& checkedReport,
                           const std::string& releaseReport) {
    for (bool release : {false, true}) {
        std::vector<std::string> argv = {vorn, "run"};
        if (release) argv.push_back("--release");
        argv.push_back(program);
        ProcessResult result = runProcess(argv, {}, promptly);
        const std::string& report = release ? releaseReport : checkedReport;
        EXPECT_FALSE(result.timedOut) << report;
        EXPECT_EQ(result.status, 1) << report;
        EXPECT_EQ(result.err.rfind(report, 0), 0u) << result.err;
    }
}

}  // namespace

// Drawing through the buffer of a freed image wrote into freed memory; it is a runtime error now.
TEST(Ending, DrawingIntoTheBufferOfAFreedImageIsARuntimeError) {
    std::string dir = makeTempDir();
    std::string program = writeProgram(dir, "stale.vb",
                                       "image = CreateImage(32, 32)\nbuffer = ImageBuffer(image)\nFreeImage image\n"
                                       "SetBuffer buffer\nRect 0, 0, 32, 32, 1\n");
    std::string report = program + ":4: Buffer does not exist\n";
    expectRuntimeErrorEnd(program, report, report);
}

// A library damages the heap and the allocator faults while holding its lock. The usual end would free
// memory and wait on that lock forever; the process reports the fault and leaves at once instead. Without
// checks the line is not known (the fault is outside the program's code, where its frames cannot be
// trusted), so the report is the bare text.
TEST(Ending, AFaultOnABrokenHeapEndsTheProcessAtOnce) {
    if (underAddressSanitizer()) GTEST_SKIP() << heapDamageSkip;
    std::string dir = makeTempDir();
    std::string program = writeProgram(dir, "heap.vb",
                                       "x = CallDLL(\"" + std::string(VORN_TEST_LIBRARY) +
                                           "\", \"corrupt_heap_then_allocate\")\nDebugLog \"survived\"\n");
    expectRuntimeErrorEnd(program, program + ":1: Memory access violation\n", "Memory access violation\n");
    // The stand-alone executable leaves with 1, as after any runtime error.
    ASSERT_EQ(runProcess({vorn, "build", program, "-o", dir + "/heap"}).status, 0);
    ProcessResult result = runProcess({dir + "/heap"}, {}, promptly);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Memory access violation\n");
}

namespace {

bool waitForFile(const std::string& path) {
    for (int i = 0; i < processTimeLimitSeconds * 100; ++i) {
        if (access(path.c_str(), F_OK) == 0) return true;
        usleep(10000);
    }
    return false;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// SIGINT and SIGTERM end a program whether it waits or never does, with the status the signal gives. A
// program that waits ends with the usual shutdown, which writes out a file it left open; one that never
// waits cannot act on the request and is ended from outside it.
TEST(Ending, InterruptAndTerminateEndBusyAndWaitingPrograms) {
    std::string dir = makeTempDir();
    const std::string opened = "f = WriteFile(\"" + dir + "/left-open.txt\")\nWriteLine f, \"written\"\n";
    const std::string ready = "CloseFile WriteFile(\"" + dir + "/ready\")\n";
    const struct {
        const char* what;
        std::string source;
        bool checked;
        bool shutsDown;
    } programs[] = {
        {"a loop that never waits", ready + "While 1 : Wend\n", false, false},
        {"a loop that waits", opened + ready + "Repeat : Delay 5 : Forever\n", false, true},
        {"a checked run of a loop", opened + ready + "While 1 : Wend\n", true, true},  // checked runs pump
    };
    for (const auto& program : programs) {
        for (int signal : {SIGINT, SIGTERM}) {
            std::remove((dir + "/ready").c_str());
            std::remove((dir + "/left-open.txt").c_str());
            std::string path = writeProgram(dir, "loop.vb", program.source);
            std::vector<std::string> argv = {vorn, "run", path};
            if (!program.checked) argv.insert(argv.begin() + 2, "--release");
            ChildProcess child(argv);
            ASSERT_TRUE(waitForFile(dir + "/ready")) << program.what;
            kill(child.pid(), signal);
            ProcessResult result = child.finish(promptly);
            EXPECT_FALSE(result.timedOut) << program.what;
            EXPECT_EQ(result.status, 128 + signal) << program.what << ", signal " << signal;
            if (program.shutsDown) {
                EXPECT_EQ(fileText(dir + "/left-open.txt"), "written\r\n") << program.what;
            }
        }
    }
}
