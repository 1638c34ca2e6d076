/*
 * Shows error and confirmation boxes through SDL. canShowBoxes decides from the environment
 * whether a box can appear at all, and the error text goes to standard error first either way.
 */
#include "host/message_box.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static bool canShowBoxes() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // SDL's offscreen and dummy drivers have no screen, so no box is tried under them.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void showMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    // Flushed before the box, which blocks until dismissed.
    std::fflush(stderr);
    if (canShowBoxes()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

bool confirmBox(const std::string& caption, const std::string& text) {
    if (!canShowBoxes()) return true;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, caption.c_str(), text.c_str(), 2, buttons, nullptr};
    int pressed = 1;
    // If the box cannot be shown, the answer is OK. Return picks OK (1) and Escape picks Cancel
    // (0).
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return true;
    return pressed == 1;
}
