/*
 * Drives the keyboard commands through the InputTest fixture, whose press, release, tap and key
 * helpers feed key events for the commands to read. KeyDown reports whether a code is held. KeyHit
 * returns a press count and clears it. GetKey and WaitKey take characters from a queue of 32
 * entries, with Shift applied when a character is read rather than when its key was pressed.
 * Within a case, each expectation depends on the order of injected events and reads.
 */
#include <string>

#include "input/input_commands.h"
#include "input_test_support.h"
#include "startup/runtime_error.h"
#include "startup/runtime_interface.h"
#include "support/recording_debug_host.h"

namespace input_test {
namespace {

using KeyboardTest = InputTest;

TEST_F(KeyboardTest, HeldKeyIsDownAndHitOnceWhateverTheRepeats) {
    press(SDL_SCANCODE_SPACE);
    // Auto-repeat events for a held key add no hits and queue no characters: after one press and
    // five repeats, KeyHit gives 1 and GetKey yields a single space.
    for (int i = 0; i < 5; ++i) key(SDL_SCANCODE_SPACE, true, /*repeat=*/true);
    EXPECT_EQ(KeyDown(57), 1);
    EXPECT_EQ(KeyHit(57), 1);
    // KeyHit clears its count when read, while KeyDown keeps reporting the held key.
    EXPECT_EQ(KeyHit(57), 0);
    EXPECT_EQ(KeyDown(57), 1);
    EXPECT_EQ(GetKey(), ' ');
    EXPECT_EQ(GetKey(), 0);
    release(SDL_SCANCODE_SPACE);
    EXPECT_EQ(KeyDown(57), 0);
}

TEST_F(KeyboardTest, ExtendedKeysHaveTheirOwnCodes) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    };
    // Right-hand and keypad twins read 128 above the plain code: left Ctrl 29 and right Ctrl 157,
    // Return 28 and keypad Enter 156, left Alt 56 and right Alt 184, keypad 8 at 72 and Up at 200.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_RETURN, 28},  {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_LALT, 56},
        {SDL_SCANCODE_RALT, 184},      {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_KP_8, 72},
        {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_SLASH, 53},   {SDL_SCANCODE_LGUI, 219},
    };
    for (const Case& c : cases) {
        press(c.scancode);
        EXPECT_EQ(KeyDown(c.code), 1) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(KeyHit(c.code), 1) << SDL_GetScancodeName(c.scancode);
        release(c.scancode);
        EXPECT_EQ(KeyDown(c.code), 0) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(KeyboardTest, ThirtyThreePressesQueueThirtyTwoAndCountAll) {
    for (int i = 0; i < 33; ++i) tap(SDL_SCANCODE_A);
    // The hit count takes all 33 taps, even though the character queue stops at 32.
    EXPECT_EQ(KeyHit(30), 33);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(GetKey(), 'a') << "press " << i;
    // The 33rd tap never entered the queue, so after 32 reads it is empty and GetKey gives 0.
    EXPECT_EQ(GetKey(), 0);
    // Reading made room again.
    tap(SDL_SCANCODE_B);
    EXPECT_EQ(GetKey(), 'b');
}

TEST_F(KeyboardTest, ShiftCountsWhenTheKeyIsRead) {
    // Shift+A while Shift is still down when GetKey runs.
    press(SDL_SCANCODE_LSHIFT);
    tap(SDL_SCANCODE_A);
    EXPECT_EQ(GetKey(), 0);  // Shift itself gives no character
    EXPECT_EQ(GetKey(), 'A');
    // The same presses, but Shift let go before GetKey.
    tap(SDL_SCANCODE_A);
    release(SDL_SCANCODE_LSHIFT);
    KeyDown(42);
    EXPECT_EQ(GetKey(), 'a');
    // A press made without Shift reads shifted if Shift is down at reading time.
    tap(SDL_SCANCODE_1);
    press(SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(GetKey(), '!');
    EXPECT_EQ(GetKey(), 0);
}

TEST_F(KeyboardTest, CursorBlockGivesControlCodes) {
    struct Case {
        SDL_Scancode scancode;
        int character;
    };
    const Case cases[] = {
        {SDL_SCANCODE_HOME, 1},     {SDL_SCANCODE_END, 2},       {SDL_SCANCODE_INSERT, 3},
        {SDL_SCANCODE_DELETE, 4},   {SDL_SCANCODE_PAGEUP, 5},    {SDL_SCANCODE_PAGEDOWN, 6},
        {SDL_SCANCODE_UP, 28},      {SDL_SCANCODE_DOWN, 29},     {SDL_SCANCODE_RIGHT, 30},
        {SDL_SCANCODE_LEFT, 31},
    };
    for (const Case& c : cases) {
        tap(c.scancode);
        EXPECT_EQ(GetKey(), c.character) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(KeyboardTest, WaitKeySkipsKeysWithoutACharacter) {
    tap(SDL_SCANCODE_LSHIFT);
    tap(SDL_SCANCODE_F1);
    tap(SDL_SCANCODE_B);
    tap(SDL_SCANCODE_C);
    // The Shift and F1 entries carry no character, so WaitKey passes over them to 'b' and leaves
    // 'c' queued.
    EXPECT_EQ(WaitKey(), 'b');
    EXPECT_EQ(GetKey(), 'c');
}

TEST_F(KeyboardTest, FlushKeysKeepsHeldKeys) {
    press(SDL_SCANCODE_LEFT);
    tap(SDL_SCANCODE_X);
    FlushKeys();
    EXPECT_EQ(KeyDown(203), 1);
    // FlushKeys empties hit counts and the queue but leaves the held Left key, code 203, down.
    EXPECT_EQ(KeyHit(203), 0);
    EXPECT_EQ(KeyHit(45), 0);
    EXPECT_EQ(GetKey(), 0);
}

TEST_F(KeyboardTest, CodesOutsideTheTablesReadZero) {
    // Negative and too-large codes read as 0 from both commands.
    for (int code : {-1, 256, 100000}) {
        EXPECT_EQ(KeyDown(code), 0);
        EXPECT_EQ(KeyHit(code), 0);
    }
}

TEST_F(KeyboardTest, FocusChangeInAWindowForgetsHeldKeys) {
    showDisplay(Window, 400, 300, 400, 300);
    press(SDL_SCANCODE_D);
    EXPECT_EQ(KeyDown(32), 1);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(KeyDown(32), 0);
    EXPECT_EQ(KeyHit(32), 0);
}

TEST_F(KeyboardTest, NothingPressedSurvivesASuspension) {
    press(SDL_SCANCODE_D);
    EXPECT_EQ(KeyDown(32), 1);
    // While suspended, the tap of E is taken by the pump. The resume that follows clears the held
    // D, and neither E's hit nor its character survives it.
    host_->suspend();
    // Taken by the pump while suspended, then the resumption.
    tap(SDL_SCANCODE_E);
    HostRuntime::postRequest(HostRequest::Resume);
    EXPECT_EQ(KeyDown(32), 0);
    EXPECT_EQ(KeyHit(18), 0);
    EXPECT_EQ(GetKey(), 0);
}

// A program that only polls the keyboard still ends when the window is closed.
TEST(KeyboardPolling, EndsTheProgramOnceTheHostIsToEnd) {
    RecordingDebugHost debugHost;
    // Static so that the captureless lambda handed to execute can count into it; reset here
    // because a static keeps its value between runs.
    static int polls;
    polls = 0;
    runtimeGetRuntime()->execute(
        [] {
            SDL_Event close{};
            close.type = SDL_QUIT;
            // The quit event is queued before an endless loop that never leaves by itself, so
            // KeyDown must take the event and end the program, reporting nothing to the debug
            // host.
            SDL_PushEvent(&close);
            for (;;) {
                ++polls;
                KeyDown(1);
            }
        },
        "", &debugHost);
    EXPECT_GE(polls, 1);
    EXPECT_TRUE(debugHost.messages.empty());
}

}  // namespace
}  // namespace input_test
