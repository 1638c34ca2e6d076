// The tiles with a role in play (values 395–420), the set pieces (lander, core machinery, floor things,
// signs, universal scenery) and the animations drawn over devices.
#pragma once
#include "raster/canvas.h"

namespace assetgen {

// Paints the tile of a role or set-piece value into the 64 × 48 cell at (ox, oy).
void paintDeviceTile(Canvas& c, int ox, int oy, int value);

// Animation frames 0–3 of a live electrode or gate node, drawn over its tile.
void paintElectrodeFrame(Canvas& c, int ox, int oy, int frame);
void paintGateFrame(Canvas& c, int ox, int oy, int frame);
// A pad tag lit while the player rides: pointing right or left.
void paintTagFrame(Canvas& c, int ox, int oy, bool right, int frame);
// Tunnel front n (1–7), drawn over the player.
void paintTunnelFront(Canvas& c, int ox, int oy, int front);
// A secret passage in a group's wall: leading right (opening on its left) or left.
void paintPassage(Canvas& c, int ox, int oy, int group, bool leadingRight);

}  // namespace assetgen
