// When scripted and recorded input reaches the devices: at the input reads its frames name, with the
// window's keyboard and mouse ignored under a script, and early for a program that polls without flipping.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/clock.h"
#include "core/virtual_clock.h"
#include "input/input_commands.h"
#include "input/input_driver.h"
#include "input/input_feed.h"
#include "input/input_script.h"
#include "input/key_to_ascii.h"
#include "input_test_support.h"
#include "support/run_process.h"

namespace input_test {
namespace {

class ScriptedInputTest : public InputTest {
protected:
    void TearDown() override {
        InputTest::TearDown();
        inputFeed().clear();
        useClock(nullptr);
    }

    // The feed is set before the input module starts, as the run's start-up does.
    void start(const std::string& script) {
        std::vector<ScriptedEvent> events;
        ScriptProblem problem;
        ASSERT_TRUE(parseInputScript(script, events, problem)) << problem.text;
        useClock(std::make_unique<VirtualClock>(false));
        inputFeed().useScript(std::move(events));
        InputTest::SetUp();
    }

    void SetUp() override {}
};

TEST_F(ScriptedInputTest, EventsArriveAtTheFirstReadAfterTheirFlip) {
    start("0 down 30\n2 up 30\n2 down 31\n");
    EXPECT_EQ(KeyDown(30), 1);
    host::framesShown = 1;
    EXPECT_EQ(KeyDown(30), 1);
    EXPECT_EQ(KeyDown(31), 0);
    host::framesShown = 2;
    EXPECT_EQ(KeyDown(30), 0);
    EXPECT_EQ(KeyDown(31), 1);
    EXPECT_EQ(KeyHit(30), 1);
}

TEST_F(ScriptedInputTest, AnExactReadIsKeptToTheRead) {
    start("1:3 down 30\n");
    host::framesShown = 1;
    EXPECT_EQ(KeyDown(30), 0);
    EXPECT_EQ(MouseX(), 0);  // the mouse's reads count as well
    EXPECT_EQ(KeyDown(30), 1);
}

TEST_F(ScriptedInputTest, TheWindowsKeyboardAndMouseAreIgnored) {
    start("0 down 31\n");
    showDisplay(Window, 400, 300, 400, 300);
    press(SDL_SCANCODE_A);
    mouseMotion(100, 50);
    mouseButton(SDL_BUTTON_LEFT, true);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // would clear the scripted key
    EXPECT_EQ(KeyDown(30), 0);
    EXPECT_EQ(KeyDown(31), 1);
    EXPECT_EQ(MouseX(), 0);
    EXPECT_EQ(MouseDown(1), 0);
}

// Polling for a frame's time of the virtual display without a Flip brings the next frame's events;
// an event placed at an exact read never comes early.
TEST_F(ScriptedInputTest, PollingWithoutFlippingGetsTheNextFrameEarly) {
    start("5 down 57\n9 up 57\n10:1 down 30\n");
    int reads = 1;
    while (!KeyDown(57) && reads < 100000) ++reads;
    int readsForAFrame = static_cast<int>(1000000 / VirtualClock::displayHertz / VirtualClock::pollStep);
    EXPECT_GE(reads, readsForAFrame);
    EXPECT_LE(reads, readsForAFrame + 3);
    for (reads = 1; KeyDown(57) && reads < 100000; ++reads) {
    }
    EXPECT_GE(reads, readsForAFrame);
    EXPECT_LE(reads, readsForAFrame + 3);
    for (int i = 0; i < 10 * readsForAFrame; ++i) ASSERT_EQ(KeyDown(30), 0);
    host::framesShown = 10;
    EXPECT_EQ(KeyDown(30), 1);
}

TEST_F(ScriptedInputTest, TypedTextGivesItsCharactersWhateverIsHeld) {
    start("0 down 42\n0 type aB?\n");
    EXPECT_EQ(GetKey(), 0);    // the Shift key's press, which has no character
    EXPECT_EQ(GetKey(), 'a');  // although Shift is down
    EXPECT_EQ(GetKey(), 'B');
    EXPECT_EQ(GetKey(), '?');
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(KeyHit(30), 1);
    EXPECT_EQ(KeyDown(30), 0);
}

// Keys are read as on a US keyboard in scripted runs: on the offscreen video driver, which has SDL's
// default US key map, the same characters as in a normal run.
TEST_F(ScriptedInputTest, KeysReadAsOnAUsKeyboard) {
    start("0 down 42\n");
    ASSERT_EQ(KeyDown(42), 1);
    InputDriver& input = *host_->input();
    for (int code = 1; code < 128; ++code) {
        EXPECT_EQ(keyToAscii(code, input.keyboard(), true), keyToAscii(code, input.keyboard(), false)) << code;
    }
    EXPECT_EQ(input.keyToAscii(30), 'A');
}

class RecordedInputTest : public InputTest {
protected:
    void SetUp() override {
        path_ = makeTempDir() + "/recording.txt";
        std::string reason;
        inputFeed().recordTo(InputRecording::create(path_, reason));
        InputTest::SetUp();
    }
    void TearDown() override {
        InputTest::TearDown();
        inputFeed().clear();
        unlink(path_.c_str());
    }

    // The recording's events, without its heading comment.
    std::string recorded() const {
        std::ifstream file(path_);
        std::string line, lines;
        while (std::getline(file, line))
            if (line.rfind('#', 0) != 0) lines += line + "\n";
        return lines;
    }

    std::string path_;
};

TEST_F(RecordedInputTest, WindowEventsWaitForTheNextReadAndAreWrittenThere) {
    showDisplay(Window, 400, 300, 400, 300);
    press(SDL_SCANCODE_SPACE);
    host_->pumpMessages();
    EXPECT_EQ(host_->input()->keyboard().held(57), false) << "held back until a read";
    EXPECT_EQ(KeyDown(57), 1);
    host::framesShown = 3;
    EXPECT_EQ(KeyDown(57), 1);
    mouseMotion(10, 20);
    mouseMotion(30, 40);  // two motions before one read: only where the pointer ended counts
    release(SDL_SCANCODE_SPACE);
    EXPECT_EQ(MouseX(), 30);
    host_->input()->resetAllDevices();  // as a display switch does
    EXPECT_EQ(MouseY(), 0);
    // The input module's start resets the devices as well.
    EXPECT_EQ(recorded(), "0:1 reset\n0:1 down 57\n3:2 mouse 30 40\n3:2 up 57\n3:3 reset\n");
}

}  // namespace
}  // namespace input_test
