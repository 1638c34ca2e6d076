// What a frame of play shows, read back from its picture: the player, the panel's numbers and bars.
#pragma once
#include <optional>
#include <string>

#include "game/pictures.h"

struct BlobSeen {
    int x, y, frame;
};
// Where the player is drawn in the play area, and with which of its pictures.
std::optional<BlobSeen> findBlob(const Picture& frame);
// Which of its pictures the player is drawn with at (x, y), if it is drawn there.
std::optional<int> blobAt(const Picture& frame, int x, int y);

// The width of an energy bar of the status panel drawn from (x, y): the energy rounded to an integer.
int energyBar(const Picture& frame, const std::string& file, int x, int y);

// Whether frame shows the digits in cells 16 pixels apart from (x, y), with the font of the given file.
bool showsDigits(const Picture& frame, const std::string& font, const std::string& digits, int x, int y);

// The shared animation phase drawn in frame n of a scenario: it steps every seven frames of play.
int animationPhase(int frame);
