// Draws the set-up dialog into its window's surface: labels, the drop-down list, the games list, the name
// field and the buttons, greyed when disabled and outlined when focused.
#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <string>

class SetupDialog;

class DialogPainter {
public:
    explicit DialogPainter(SDL_Window* window);  // without a font the controls are drawn without their texts
    ~DialogPainter();
    DialogPainter(const DialogPainter&) = delete;
    DialogPainter& operator=(const DialogPainter&) = delete;

    void paint(const SetupDialog& dialog);

private:
    void fill(SDL_Surface* surface, const SDL_Rect& rect, Uint32 rgb);
    void frame(SDL_Surface* surface, const SDL_Rect& rect, Uint32 rgb);
    void text(SDL_Surface* surface, const SDL_Rect& rect, const std::string& text, Uint32 rgb, bool centred = false);

    SDL_Window* window_;
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
};
