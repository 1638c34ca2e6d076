// Fixed facts of the game that the world must serve: where play starts, the core, the teleporter screens
// and the places the game puts the player and the two cards.
#pragma once

namespace orbworld {

constexpr int startScreen = 9, coreScreen = 200, afterCoreScreen = 199;
constexpr int teleporterScreens[15] = {41, 67, 163, 151, 214, 290, 344, 458, 434, 381, 471, 500, 462, 507, 32};

// Tile (column, row) of a screen that holds the player's picture at a pixel position.
constexpr int tileColumnOf(int px) { return (px - 60) / 64; }
constexpr int tileRowOf(int py) { return (py - 120) / 48; }

// Start (334, 280) and keycard (316, 280) stand in tile (4, 3); the access card (252, 328) in (3, 4);
// after the core the player is put at (532, 328), tile (7, 4) of screen 199.
constexpr int startColumn = tileColumnOf(334), startRow = tileRowOf(280);
constexpr int accessCardColumn = tileColumnOf(252), accessCardRow = tileRowOf(328);
constexpr int keycardColumn = tileColumnOf(316), keycardRow = tileRowOf(280);
constexpr int afterCoreColumn = tileColumnOf(532), afterCoreRow = tileRowOf(328);

inline bool isTeleporterScreen(int screen) {
    for (int s : teleporterScreens)
        if (s == screen) return true;
    return false;
}

}  // namespace orbworld
