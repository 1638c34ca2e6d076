// The random furnishing of a new game, step for step as the game does it, drawn from the runtime's own
// random generator: power-ups on three screens in four, the sixteen scattered elements and the nine kinds
// the core needs, then twenty or more pyramids on screens without a power-up.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "world/placement_rules.h"
#include "world/world_map.h"

namespace orbworld {

constexpr int scatteredElements = 16, coreSlots = 9;

struct Place {
    int x = 0, y = 0;  // the item's picture; (0, 0) is nowhere
    bool any() const { return x != 0 || y != 0; }
};

struct Furnishing {
    std::array<int, screenCount + 1> powerupKind{};
    std::array<Place, screenCount + 1> powerup{}, pyramid{};
    struct Element {
        int screen = 0, kind = 0;
        Place place;
    };
    std::array<Element, scatteredElements + 1> elements{};  // records 1–16
    std::array<int, coreSlots + 1> core{};                 // slots 1–9
    bool finished = true;  // false when a step would never end (its passes are capped)
};

class Furnisher {
public:
    explicit Furnisher(const WorldMap& map);
    // Furnishes a game whose generator stands at `state` when the power-ups are laid out.
    Furnishing furnish(int32_t state) const;

private:
    void placePowerups(Furnishing& f) const;
    void placeElements(Furnishing& f) const;
    void drawCore(Furnishing& f) const;
    void placePyramids(Furnishing& f) const;

    std::array<std::vector<Spot>, screenCount + 1> spots_;
};

}  // namespace orbworld
