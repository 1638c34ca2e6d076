// A picture for people to judge the art by: every generated picture laid out on one page, followed by a few
// screens of the world drawn from the map as the game draws them.
#pragma once
#include <vector>

#include "art/picture.h"
#include "world/world_map.h"

namespace assetgen {

Canvas contactSheet(const PictureSet& pictures, const orbworld::WorldMap& map, const std::vector<int>& screens);

// A block of the world's screens, `across` × `down` from `first`, as the game draws them, a narrow gap
// between screens.
Canvas worldView(const PictureSet& pictures, const orbworld::WorldMap& map, int first, int across, int down);

}  // namespace assetgen
