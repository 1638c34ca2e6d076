/*
 * Reads the game's state back out of a frame with the picture matcher: the player is sought by
 * trying its eleven 32 x 32 pictures in order and taking the first match, so only one place is
 * reported.
 */
#include "game/play_views.h"

#include "game/game_run.h"
#include "game/scenario_keys.h"

std::optional<BlobSeen> findBlob(const Picture& frame) {
    for (int f = 0; f <= 10; ++f)
        for (const Place& place : findSprite(frame, gamePicture("gfx/blob.bmp", 32, 32, f), playArea))
            return BlobSeen{place.x, place.y, f};
    return std::nullopt;
}

std::optional<int> blobAt(const Picture& frame, int x, int y) {
    for (int f = 0; f <= 10; ++f)
        if (shows(frame, gamePicture("gfx/blob.bmp", 32, 32, f), x, y, playArea)) return f;
    return std::nullopt;
}

int energyBar(const Picture& frame, const std::string& file, int x, int y) {
    const Picture& bar = gameSheet(file);
    int width = 0;
    while (width < bar.width && frame.at(x + width, y + 6) == bar.at(width, 6)) ++width;
    return width;
}

bool showsDigits(const Picture& frame, const std::string& font, const std::string& digits, int x, int y) {
    for (size_t i = 0; i < digits.size(); ++i)
        if (!shows(frame, gamePicture(font, 16, 16, glyphOf(digits[i])), x + 16 * int(i), y)) return false;
    return true;
}

// Counts from the frame after firstPlayFrame: frame 20 gives (20 - 12 - 1) / 7 = 1, phase 1.
int animationPhase(int frame) { return (frame - firstPlayFrame - 1) / 7 % 4; }
