// Input cases run with a real host window and the input module created as in a program; events are pushed
// into SDL's queue and reach the devices when a command pumps.
#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "host/host_runtime.h"
#include "input/pointer_mapping.h"
#include "startup/library_module.h"

namespace input_test {

// Each case gets a fresh host and input module; the helpers below push SDL events tagged with the
// host window's id, and they take effect only once a command or pumpMessages pumps the queue.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is created before the input module and destroyed after it in TearDown, so the
        // module never outlives the window it reads.
        host_ = HostRuntime::create(nullptr, "", nullptr);
        ASSERT_NE(host_, nullptr);
        ASSERT_TRUE(input_create());
    }

    void TearDown() override {
        input_destroy();
        // The display mode and the mouse display size are global, so they are put back here or the
        // next case would start in this one's display.
        host::displayMode = NoDisplay;
        setMouseDisplaySize(0, 0);
        HostRuntime::destroy(host_);
    }

    Uint32 windowId() const { return SDL_GetWindowID(host_->window()); }

    // SDL_PushEvent returns 1 only when the event was queued; a full queue or a filter makes the
    // assertion stop the helper with SDL's reason.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void key(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = windowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        push(event);
    }
    void press(SDL_Scancode scancode) { key(scancode, true); }
    void release(SDL_Scancode scancode) { key(scancode, false); }
    void tap(SDL_Scancode scancode) {
        press(scancode);
        release(scancode);
    }

    void mouseButton(Uint8 button, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId();
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        push(event);
    }

    void mouseMotion(int x, int y, int xrel = 0, int yrel = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId();
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        push(event);
    }

    void wheel(float notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId();
        // Whole notches go in y, truncated toward zero, and the exact amount in preciseY: 1.5
        // notches gives y 1 and preciseY 1.5.
        event.wheel.y = static_cast<Sint32>(notches);
        event.wheel.preciseY = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(event);
    }

    void windowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId();
        event.window.event = static_cast<Uint8>(id);
        push(event);
    }

    // A display as the display side would report it, shown in a client area of the given size.
    void showDisplay(int mode, int width, int height, int clientWidth, int clientHeight) {
        // The window takes the client size while the display keeps its own, so a case can show,
        // say, a 320 × 240 display in a 640 × 480 window.
        SDL_SetWindowSize(host_->window(), clientWidth, clientHeight);
        host::displayMode = mode;
        setMouseDisplaySize(width, height);
    }

    HostRuntime* host_ = nullptr;
};

}  // namespace input_test
