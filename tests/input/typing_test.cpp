// End to end: a program runs in a real X window and reads keys typed into it by an X input tool.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "host/host_runtime.h"
#include "input/input_commands.h"
#include "startup/runtime_interface.h"
#include "support/recording_debug_host.h"
#include "xvfb_display.h"

extern char** environ;

namespace {

const char windowTitle[] = "Vorn typing test";

// What the program saw: the characters of each round of typing, and whether Shift was held after it.
std::vector<std::vector<int>> typed;
std::vector<int> shiftHeld;
int typingStatus = 0;

// Runs the X input tool on the window once it is viewable: focus it, then type as a keyboard would.
// Pumps while the tool runs; false when it failed.
bool type(HostRuntime& host, std::vector<const char*> actions) {
    std::vector<const char*> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", windowTitle,
                                     "windowfocus", "--sync", "%1"};
    argv.insert(argv.end(), actions.begin(), actions.end());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) {
        typingStatus = 127;
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) host.delay(20);
    typingStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return typingStatus == 0;
}

// Reads characters with WaitKey up to a Return.
void readLine() {
    std::vector<int> line;
    for (int character = 0; character != 13;) {
        character = WaitKey();
        line.push_back(character);
    }
    typed.push_back(line);
    shiftHeld.push_back(KeyDown(42));
}

// The program: shows its window, then reads what is typed, first plainly, then with Shift held down.
void typingProgram() {
    HostRuntime* host = currentHost();
    host->setTitle(windowTitle, "");
    SDL_SetWindowSize(host->window(), 320, 200);
    SDL_ShowWindow(host->window());
    if (!type(*host, {"key", "--delay", "30", "h", "i", "space", "5", "Up", "KP_Enter"})) return;
    readLine();
    if (!type(*host, {"keydown", "shift", "key", "--delay", "30", "h", "1", "Return"})) return;
    readLine();
}

TEST(Typing, KeysTypedIntoTheWindowReachTheProgram) {
    XvfbDisplay display;
    std::string reason;
    ASSERT_TRUE(display.start(reason)) << reason;
    RecordingDebugHost debugHost;
    runtimeGetRuntime()->execute(typingProgram, "", &debugHost);
    ASSERT_EQ(typingStatus, 0) << "xdotool failed (is it installed? tools/setup.sh installs it)";
    ASSERT_EQ(typed.size(), 2u);
    // Cursor up is 28; keypad Enter gives Return.
    EXPECT_EQ(typed[0], (std::vector<int>{'h', 'i', ' ', '5', 28, 13}));
    // Shift, still down when the keys are read, applies; Shift itself gives no character.
    EXPECT_EQ(typed[1], (std::vector<int>{'H', '!', 13}));
    EXPECT_EQ(shiftHeld, (std::vector<int>{0, 1}));
}

}  // namespace
