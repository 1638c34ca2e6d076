// End to end: a program runs in a real X window and reads what an X input tool types and clicks into it,
// in each display mode.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "graphics/graphics_commands.h"
#include "host/host_runtime.h"
#include "input/input_commands.h"
#include "startup/runtime_interface.h"
#include "support/recording_debug_host.h"
#include "xvfb_display.h"

extern char** environ;

namespace {

const char windowTitle[] = "Vorn input test";

// What the program saw in one display mode.
struct Round {
    int mode = 0;
    std::vector<int> characters;  // up to the Return
    int shiftHeld = -1;
    int button = 0;
    int mouseX = -1, mouseY = -1;
    int wheel = 0;  // notches since the display was opened
};
std::vector<Round> rounds;
int toolStatus = 0;

// Runs the X input tool on the window once it is viewable, with the actions given; pumps while the tool
// runs. False when it failed.
bool runTool(HostRuntime& host, std::vector<const char*> actions) {
    std::vector<const char*> argv = {"xdotool", "search", "--sync", "--onlyvisible", "--name", windowTitle};
    argv.insert(argv.end(), actions.begin(), actions.end());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) {
        toolStatus = 127;
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) host.delay(20);
    toolStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return toolStatus == 0;
}

// Focuses the window, waits until the program has taken the focus in (a window that gains the focus
// clears its devices, which would lose a pointer move made before), then acts as keyboard and mouse.
bool act(HostRuntime& host, std::vector<const char*> actions) {
    if (!runTool(host, {"windowfocus", "--sync", "%1"})) return false;
    for (int waited = 0; SDL_GetKeyboardFocus() != host.window() && waited < 3000; waited += 20) host.delay(20);
    host.delay(20);
    actions.insert(actions.begin(), "%1");
    actions.insert(actions.begin(), "--sync");
    actions.insert(actions.begin(), "windowfocus");
    return runTool(host, actions);
}

// Reads what was typed (WaitKey up to a Return) and clicked (WaitMouse, then the position and wheel).
void read(Round& round, bool clicked) {
    round.mode = host::displayMode;
    for (int character = 0; character != 13;) {
        character = WaitKey();
        round.characters.push_back(character);
    }
    round.shiftHeld = KeyDown(42);
    if (!clicked) {
        rounds.push_back(round);
        return;
    }
    round.button = WaitMouse();
    round.mouseX = MouseX();
    round.mouseY = MouseY();
    round.wheel = MouseZ();
    rounds.push_back(round);
}

// The program: the start-up window (400 × 300), then a 320 × 240 display in a scaled window (twice its
// size on the 800 × 600 screen), then full screen. Each round types, and in the windows moves the pointer,
// clicks and turns the wheel. (The pointer starts in the middle of the screen, where the start-up window's
// middle is: it is moved away first, so that it moves at all.)
void inputProgram() {
    HostRuntime& host = *currentHost();
    host.setTitle(windowTitle, "");
    Round round;
    if (!act(host, {"key", "--delay", "30", "h", "i", "space", "5", "Up", "KP_Enter",
                    "mousemove", "--window", "%1", "10", "10", "mousemove", "--window", "%1", "200", "150", "click", "1",
                    "click", "4"})) return;
    read(round, true);
    Graphics(320, 240, 0, 3);
    round = Round{};
    if (!act(host, {"keydown", "shift", "key", "--delay", "30", "h", "1", "Return",
                    "mousemove", "--window", "%1", "100", "75", "click", "3", "click", "5", "click", "5"})) return;
    read(round, true);
    Graphics(640, 480, 0, 1);
    round = Round{};
    if (!act(host, {"keyup", "shift", "key", "--delay", "30", "Escape", "KP_Divide", "Return"})) return;
    read(round, false);
}

TEST(EndToEnd, KeysAndMouseReachTheProgramInEveryDisplayMode) {
    XvfbDisplay display;
    std::string reason;
    ASSERT_TRUE(display.start(reason)) << reason;
    RecordingDebugHost debugHost;
    runtimeGetRuntime()->execute(inputProgram, "", &debugHost);
    ASSERT_EQ(toolStatus, 0) << "xdotool failed (is it installed? tools/setup.sh installs it)";
    ASSERT_EQ(rounds.size(), 3u);

    EXPECT_EQ(rounds[0].mode, Window);
    EXPECT_EQ(rounds[0].characters, (std::vector<int>{'h', 'i', ' ', '5', 28, 13}));  // cursor up is 28
    EXPECT_EQ(rounds[0].shiftHeld, 0);
    EXPECT_EQ(rounds[0].button, 1);
    EXPECT_EQ(rounds[0].mouseX, 200);
    EXPECT_EQ(rounds[0].mouseY, 150);
    EXPECT_EQ(rounds[0].wheel, 1);

    // Shift counts as held when the keys are read; the mouse is scaled from the 640 × 480 window.
    EXPECT_EQ(rounds[1].mode, ScaledWindow);
    EXPECT_EQ(rounds[1].characters, (std::vector<int>{'H', '!', 13}));
    EXPECT_EQ(rounds[1].shiftHeld, 1);
    EXPECT_EQ(rounds[1].button, 2);
    EXPECT_EQ(rounds[1].mouseX, 50);
    EXPECT_EQ(rounds[1].mouseY, 37);
    EXPECT_EQ(rounds[1].wheel, -2);

    EXPECT_EQ(rounds[2].mode, FullScreen);
    EXPECT_EQ(rounds[2].characters, (std::vector<int>{27, '/', 13}));
    EXPECT_EQ(rounds[2].shiftHeld, 0);
}

}  // namespace
