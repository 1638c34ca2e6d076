// The asset set under test: written once per test run by the generator into a fresh folder.
#pragma once
#include <string>

#include "world/world_map.h"

namespace assettest {

// Runs the generator into a new temporary folder and returns it (empty on failure).
std::string generateInto(const std::string& name);
// The folder of the first run, made on first use.
const std::string& generatedAssets();

// The world of the first run, read back from its two data files (empty when they cannot be read).
struct GeneratedWorld {
    orbworld::WorldMap map;
    orbworld::TileCollision collision;
};
const GeneratedWorld& generatedWorld();

}  // namespace assettest
