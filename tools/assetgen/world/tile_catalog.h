// Every tile value of the world: what it is (for the painter), its 16×16 collision cells and action sensors
// (for the collision file and the reachability checker). Values 1–440 are cells of the tile sheet.
#pragma once
#include <cstdint>

namespace orbworld {

constexpr int groupCount = 10;       // colour groups: values 12g − 11 … 12g
constexpr int groupExtras = 27;      // further tiles per group: values 121 + 27(g − 1) …
constexpr int lastSceneryTile = 394;
constexpr int catalogTiles = 440;

// Scenery shared by every group (1–394, so the game may stand items on them).
enum Universal : int { crate = 391, girder = 392, girderOnSteel = 393, girderOnCircuit = 394 };

// Named values with a role in the game.
enum Special : int {
    electrodeNode = 395, padDock = 396, tunnelShaft1 = 397, teleporter = 398, padDockRiding = 399,
    doorRightward = 400, doorLeftward = 401, padTagRight = 402, passageRight = 403, passageLeft = 404,
    floorSpikes = 405, ceilingSpikes = 406, gateNode = 407, liftExit1 = 408, tunnelShaft2 = 409,
    liftEntry1 = 410, bridge = 411, bridgePost = 412, liftEntry2 = 413, liftEntry3 = 414, liftExit2 = 415,
    liftExit3 = 416, tunnelShaft3 = 417, liftMachine = 418, padTagLeft = 419, keycardDoor = 420,
    landerFirst = 421,       // 421–426: the crashed lander, 3 × 2 tiles
    coreMachineFirst = 427,  // 427–432: the core chamber's machinery
    floorDecorFirst = 433,   // 433–436: things standing on floors
    signFirst = 437,         // 437–440: lamps and signs
    openKeycardDoor = 441, brokenBridge = 442,
};

// Which way a solid block is exposed to open space.
enum Exposure : uint8_t { exposedUp = 1, exposedDown = 2, exposedLeft = 4, exposedRight = 8 };

enum class TileKind : uint8_t {
    empty,     // value 0 and anything undrawn
    rock,      // solid block of a group, shaped by its exposure
    ledge,     // thin platform: top cells solid
    hanging,   // growths hanging from the rock above, in front of the back wall
    backdrop,  // the back wall of a cave or base: no collision, drawn where the game allows it in open space
    special,   // a role tile, painted by its value
    scenery,   // universal and set-piece scenery, painted by its value
};

struct TileInfo {
    TileKind kind = TileKind::empty;
    uint8_t group = 0;        // 1–10 for group tiles
    uint8_t exposure = 0;     // rock: open sides; backdrop: sides that border plain black
    uint8_t variant = 0;      // look variant within a kind
    bool onBackdrop = false;  // the back wall shows behind the tile's own picture
    uint16_t solid = 0;       // bit 4(r − 1) + (c − 1) for cell column c 1–4, row r 1–3
    uint16_t action = 0;
};

constexpr uint16_t allCells = 0xFFF, topRow = 0x00F, middleRow = 0x0F0, bottomRow = 0xF00;

// Info for a value 0–442 (values outside the sheet have no cells).
const TileInfo& tileInfo(int value);

// The rock tile of a group for an exposure; variant picks among equivalent looks.
int rockTile(int group, uint8_t exposure, int variant);
int ledgeTile(int group, int variant);  // 3 looks
// The same platforms with the back wall behind them (0 when the group has none).
int ledgeOverBackdrop(int group);
int girderOverBackdrop(int group);
int hangingTile(int group, int variant);  // 2 looks, in front of the back wall
// The back wall for the sides that border plain black (exposedDown, exposedLeft, exposedRight; not both
// left and right); variant picks among the looks of a wall open on no side.
int backdropTile(int group, uint8_t blackSides, int variant);

}  // namespace orbworld
