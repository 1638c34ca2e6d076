// The runtime's own commands through their registered entry points, on a real host.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/program_path.h"
#include "core_test_support.h"
#include "host/debug_host.h"
#include "host/host_runtime.h"

using namespace core_test;

namespace {

// Records everything the commands hand to the debugging host.
struct HookRecorder final : DebugHost {
    // Hook calls are recorded as text in call order. Messages flagged serious get a "serious: "
    // prefix, so a test can check both the text and the flag.
    std::vector<std::string> messages, logLines, events;
    void resumed() override { events.push_back("resumed"); }
    void suspended() override { events.push_back("suspended"); }
    void statement(int position, const char* file) override {
        events.push_back("statement " + std::to_string(position) + " " + file);
    }
    void enterScope(void*, const char* function, const char* file) override {
        events.push_back(std::string("enter ") + function + " " + file);
    }
    void leaveScope() override { events.push_back("leave"); }
    void log(const char* text) override { logLines.push_back(text); }
    void message(const char* text, bool serious) override { messages.push_back(std::string(serious ? "serious: " : "") + text); }
    void reserved() override {}
};

class RuntimeCommands : public CoreTest {
protected:
    HookRecorder hooks;
    HostRuntime* host = nullptr;

    void SetUp() override {
        CoreTest::SetUp();
        // Each test runs with a host started on the command line "level 2" and this recorder as
        // its debugging host. TearDown destroys the host before the base fixture's own teardown.
        host = HostRuntime::create(nullptr, "level 2", &hooks);
        ASSERT_NE(host, nullptr);
    }

    void TearDown() override {
        HostRuntime::destroy(host);
        CoreTest::TearDown();
    }

    RtString* s(std::string_view text) { return newString(text); }
    std::string property(const char* name) {
        return take(registered<RtString*(RtString*)>("$SystemProperty$property")(s(name)));
    }
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Folder values are written as CurrentDir writes them, so that programs can join names with a backslash
// and test Right(dir, 1) = "\".
TEST_F(RuntimeCommands, SystemProperties) {
    // Property names are case-insensitive, and an unknown or empty name gives "". Folder values
    // use backslashes and end with exactly one.
    EXPECT_EQ(property("cpu"), "Intel");
    EXPECT_EQ(property("OS"), "Linux");
    EXPECT_EQ(property("AppDir"), property("appdir"));
    EXPECT_EQ(property("WindowsDir"), "\\usr\\share\\");
    EXPECT_EQ(property("systemdir"), "\\usr\\bin\\");
    EXPECT_EQ(property("homedir"), "");
    EXPECT_EQ(property(""), "");

    std::string appDir = property("appdir");
    ASSERT_GE(appDir.size(), 2u);
    EXPECT_EQ(appDir.front(), '\\');
    EXPECT_EQ(appDir.back(), '\\');
    EXPECT_NE(appDir[appDir.size() - 2], '\\');
    EXPECT_EQ(appDir.find('/'), std::string::npos) << appDir;
    struct stat info;
    // resolveProgramPath turns the backslash form back into a file-system path, so the test binary
    // core_tests must be found in AppDir.
    EXPECT_EQ(stat(resolveProgramPath(appDir + "core_tests").c_str(), &info), 0) << appDir;

    const char* saved = std::getenv("TMPDIR");
    std::string savedText = saved ? saved : "";
    // TempDir follows TMPDIR, collapsing repeated trailing slashes into one backslash. An empty or
    // unset TMPDIR falls back to \tmp\.
    const std::pair<const char*, const char*> temporary[] = {
        {"/var/tmp", "\\var\\tmp\\"}, {"/var/tmp//", "\\var\\tmp\\"}, {"/", "\\"}, {"", "\\tmp\\"},
        {nullptr, "\\tmp\\"},
    };
    for (const auto& c : temporary) {
        if (c.first) setenv("TMPDIR", c.first, 1);
        else unsetenv("TMPDIR");
        EXPECT_EQ(property("TempDir"), c.second) << (c.first ? c.first : "unset");
    }
    // The original TMPDIR is put back for the tests that run after this one in the same process.
    if (saved) setenv("TMPDIR", savedText.c_str(), 1);
    else unsetenv("TMPDIR");
}

TEST_F(RuntimeCommands, Environment) {
    auto getEnv = registered<RtString*(RtString*)>("$GetEnv$env_var");
    auto setEnv = registered<void(RtString*, RtString*)>("SetEnv$env_var$value");
    // Values may contain '='. Setting a value to "" removes the variable from the process
    // environment instead of leaving it empty.
    setEnv(s("VORN_TEST_VARIABLE"), s("a value=with equals"));
    EXPECT_EQ(take(getEnv(s("VORN_TEST_VARIABLE"))), "a value=with equals");
    EXPECT_STREQ(std::getenv("VORN_TEST_VARIABLE"), "a value=with equals");
    setEnv(s("VORN_TEST_VARIABLE"), s(""));
    EXPECT_EQ(std::getenv("VORN_TEST_VARIABLE"), nullptr);
    EXPECT_EQ(take(getEnv(s("VORN_TEST_VARIABLE"))), "");
    setEnv(s("BAD=NAME"), s("x"));  // refused by the environment, harmlessly
    setEnv(s(""), s("x"));
    // Neither refused name created a variable.
    EXPECT_EQ(take(getEnv(s("BAD"))), "");
}

TEST_F(RuntimeCommands, CommandLineTitleAndClock) {
    EXPECT_EQ(take(registered<RtString*()>("$CommandLine")()), "level 2");
    // AppTitle gives the title to both the host and its SDL window, and the close prompt to the
    // host.
    registered<void(RtString*, RtString*)>("AppTitle$title$close_prompt=\"\"")(s("Orbit"), s("Really quit?"));
    EXPECT_EQ(host->title(), "Orbit");
    EXPECT_EQ(host->closePrompt(), "Really quit?");
    EXPECT_STREQ(SDL_GetWindowTitle(host->window()), "Orbit");
    auto milliSecs = registered<int()>("%MilliSecs");
    uint32_t first = static_cast<uint32_t>(milliSecs());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    uint32_t second = static_cast<uint32_t>(milliSecs());
    EXPECT_GE(second - first, 4u);  // wrapping arithmetic, as programs use it
    EXPECT_LT(second - first, 60000u);
}

TEST_F(RuntimeCommands, RuntimeErrorShowsTheFirst255Characters) {
    std::string message(300, 'x');
    message.replace(0, 5, "Boom!");
    // The 300-character message is cut to its first 255 characters, both in the error and in the
    // single serious message sent to the host.
    auto error = runtimeErrorOf([&] { registered<void(RtString*)>("RuntimeError$message")(s(message)); });
    EXPECT_EQ(error.value_or("none"), message.substr(0, 255));
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], "serious: " + message.substr(0, 255));
    // A NUL inside the runtime string ends the message, so only "ab" is shown.
    EXPECT_EQ(runtimeErrorOf([&] { registered<void(RtString*)>("RuntimeError$message")(s(std::string("ab\0cd", 5))); })
                  .value_or("none"),
              "ab");
}

TEST_F(RuntimeCommands, StatsAndLogGoToTheDebuggingHost) {
    // kept stays live through RuntimeStats, so the reported string count includes it. The expected
    // line reads the count after the call, while kept still exists.
    RtString* kept = s("kept");
    registered<void(RtString*)>("DebugLog$text")(s("hello log"));
    registered<void()>("RuntimeStats")();
    const std::vector<std::string> expected = {
        "hello log",
        "Active strings :" + std::to_string(activeStringCount()),
        "Active objects :0",
        "Unreleased objs:0",
    };
    // DebugLog and RuntimeStats write only through the host's log hook, in call order. Each stats
    // label is padded to the same width before its colon.
    EXPECT_EQ(hooks.logLines, expected);
    releaseString(kept);
}

TEST_F(RuntimeCommands, DebuggingHooks) {
    registered<void(int, const char*)>("_vnDebugStmt")(42, "game.vb");
    registered<void(void*, const char*, const char*)>("_vnDebugEnter")(nullptr, "gameloop", "game.vb");
    registered<void()>("_vnDebugLeave")();
    const std::vector<std::string> expected = {"statement 42 game.vb", "enter gameloop game.vb", "leave"};
    EXPECT_EQ(hooks.events, expected);
}

TEST_F(RuntimeCommands, WaitsEndQuietlyOnceTheHostStops) {
    auto delay = registered<void(int)>("Delay%millisecs");
    // A zero or negative delay returns without an error.
    EXPECT_FALSE(runtimeErrorOf([&] { delay(0); }));
    EXPECT_FALSE(runtimeErrorOf([&] { delay(-5); }));
    // Once End is posted, the wait, a statement hook and the End command each end the run with an
    // empty error message.
    HostRuntime::postRequest(HostRequest::End);
    EXPECT_EQ(runtimeErrorOf([&] { delay(1000); }).value_or("none"), "");
    EXPECT_EQ(runtimeErrorOf([&] { registered<void(int, const char*)>("_vnDebugStmt")(1, "f"); }).value_or("none"), "");
    EXPECT_EQ(runtimeErrorOf([] { registered<void()>("End")(); }).value_or("none"), "");
}

TEST_F(RuntimeCommands, StopWaitsForTheResumeRequest) {
    // The controller posts Resume after 50 ms. Stop must block until then, report suspended and
    // then resumed to the hooks, and leave host::suspended cleared.
    std::thread controller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        HostRuntime::postRequest(HostRequest::Resume);
    });
    EXPECT_FALSE(runtimeErrorOf([] { registered<void()>("Stop")(); }));
    controller.join();
    EXPECT_EQ(hooks.events, (std::vector<std::string>{"suspended", "resumed"}));
    EXPECT_FALSE(host::suspended);
}

TEST_F(RuntimeCommands, ExecFileStartsTheProgramWithoutAShell) {
    std::string folder = "/tmp/vorn_execfile_" + std::to_string(getpid());
    std::string target = folder + "/made;by exec";
    mkdir(folder.c_str(), 0700);
    // The target name holds a semicolon and a blank, so the quoted name must reach touch as one
    // argument. The file is polled for up to 200 × 10 ms because it may appear only after ExecFile
    // returns.
    registered<void(RtString*)>("ExecFile$command")(s("touch \"" + target + "\""));
    struct stat info;
    bool made = false;
    for (int i = 0; i < 200 && !made; ++i) {
        made = stat(target.c_str(), &info) == 0;
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(made) << "the ; and the blank reached touch as part of one argument";
    unlink(target.c_str());
    rmdir(folder.c_str());
}

TEST_F(RuntimeCommands, TimerCountsTicksWhileTheProgramIsBusy) {
    auto createTimer = registered<int(int)>("%CreateTimer%hertz");
    auto waitTimer = registered<int(int)>("%WaitTimer%timer");
    // 50 Hz means one tick every 20 ms, so after about 100 ms of other work WaitTimer should
    // return about five ticks, within one of the elapsed time divided by 20.
    int timer = createTimer(50);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // other work
    int late = waitTimer(timer);
    double expected = millisecondsSince(start) / 20.0;
    EXPECT_GE(late, static_cast<int>(expected) - 1);
    EXPECT_LE(late, static_cast<int>(expected) + 1);
    EXPECT_GE(late, 4);
    auto waitStart = std::chrono::steady_clock::now();
    // The missed ticks are already collected, so this call waits for a fresh one. It returns at
    // least 1, plus at most one tick more than the time it waited allows for.
    int next = waitTimer(timer);  // blocks for the next tick
    double waited = millisecondsSince(waitStart);
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 1 + static_cast<int>(waited / 20.0) + 1);
    registered<void(int)>("FreeTimer%timer")(timer);
}

TEST_F(RuntimeCommands, TimerHandlesAndFrequencies) {
    auto createTimer = registered<int(int)>("%CreateTimer%hertz");
    auto waitTimer = registered<int(int)>("%WaitTimer%timer");
    auto freeTimer = registered<void(int)>("FreeTimer%timer");
    // 1000 Hz is the highest frequency accepted, and its first wait returns at least one tick.
    int fast = createTimer(1000);
    EXPECT_GE(waitTimer(fast), 1);
    int slow = createTimer(1);
    EXPECT_NE(fast, slow);
    // Freeing a handle twice, or one never made, is ignored, but WaitTimer on such a handle raises
    // an error.
    freeTimer(fast);
    freeTimer(fast);  // no longer a timer: ignored
    freeTimer(12345);
    // Each runtime error also ends the run, so they come last.
    for (int hertz : {0, -1, 1001})
        EXPECT_EQ(runtimeErrorOf([&] { createTimer(hertz); }).value_or("none"), "Timer frequency must be from 1 to 1000")
            << hertz;
    EXPECT_EQ(runtimeErrorOf([&] { waitTimer(fast); }).value_or("none"), "Timer does not exist");
    EXPECT_EQ(runtimeErrorOf([&] { waitTimer(0); }).value_or("none"), "Timer does not exist");
    // The slow timer is left running: the host stops and frees it when it is destroyed.
}
