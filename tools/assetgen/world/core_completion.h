// Whether a game can be won: the core needs nine different element kinds, and each must either lie where
// the player can pick it up or come from a pyramid. A pyramid trades once, for a carried item, and offers
// the kind of the lowest unfilled slot, so the player brings the kinds within reach first and then one
// pyramid's trade per missing kind, each paid with an element it does not need. Pyramids need the access
// card from the start screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/furnishing.h"
#include "world/world_map.h"

namespace orbworld {

struct CoreOutlook {
    bool furnished = true;      // the start-up came to an end
    int elementsInReach = 0;    // of the sixteen scattered ones
    int kindsInReach = 0;       // needed kinds with an element within reach
    int pyramidsInReach = 0;    // screens with a pyramid the player can enter
    bool pyramidOnCore = false; // a pyramid on the core screen, where it cannot be entered
    int pyramidsNeeded() const { return coreSlots - kindsInReach; }
    int tradeGoods() const { return elementsInReach - kindsInReach; }
    bool completable(bool accessCardInReach) const;
};

// `onFoot` is cellsOnFoot() of the world's reach.
CoreOutlook judgeCore(const Furnishing& furnishing, const std::vector<bool>& onFoot);

struct CompletionReport {
    int checked = 0, failed = 0;
    std::vector<std::string> failures;  // the first few, with their generator states
    int mostPyramidsNeeded = 0;
    int fewestSparePyramids = 1 << 30;  // pyramids in reach beyond those needed, over all games checked
    int fewestPyramids = 1 << 30;
};

// Furnishes `count` games from generator states spread over the whole range (a fixed sequence picked by
// `sample`) and judges each.
CompletionReport checkCompletion(const WorldMap& map, const TileCollision& collision, int count, uint64_t sample);

}  // namespace orbworld
