// Where the set-up dialog's controls are, in window pixels.
#pragma once
#include <SDL2/SDL.h>

enum class DialogControl { Connection, Games, Name, Create, Cancel };

namespace dialog_layout {

constexpr int width = 300, height = 300;
constexpr SDL_Rect connectionLabel{10, 8, 280, 18};
constexpr SDL_Rect connection{10, 28, 280, 22};
constexpr SDL_Rect gamesLabel{10, 60, 280, 18};
constexpr SDL_Rect games{10, 80, 280, 110};
constexpr SDL_Rect nameLabel{10, 200, 280, 18};
constexpr SDL_Rect name{10, 220, 280, 22};
constexpr SDL_Rect create{10, 258, 170, 28};
constexpr SDL_Rect cancel{190, 258, 100, 28};
constexpr int rowHeight = 18;  // of the games list and the open drop-down list

inline SDL_Rect rectOf(DialogControl control) {
    switch (control) {
        case DialogControl::Connection: return connection;
        case DialogControl::Games: return games;
        case DialogControl::Name: return name;
        case DialogControl::Create: return create;
        case DialogControl::Cancel: return cancel;
    }
    return cancel;
}

// Row index of the open drop-down list, which hangs below the drop-down box.
inline SDL_Rect dropDownRow(int index) {
    return SDL_Rect{connection.x, connection.y + connection.h + index * rowHeight, connection.w, rowHeight};
}

inline SDL_Rect gameRow(int index) {
    return SDL_Rect{games.x + 2, games.y + 2 + index * rowHeight, games.w - 4, rowHeight};
}

inline bool inside(const SDL_Rect& rect, int x, int y) {
    return x >= rect.x && y >= rect.y && x < rect.x + rect.w && y < rect.y + rect.h;
}

}  // namespace dialog_layout
