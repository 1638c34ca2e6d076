/*
 * Judges, for sampled generator states, whether a furnished game can be won from the player's
 * on-foot reach. checkCompletion computes that reach once, then furnishes each state's game and
 * passes it to judgeCore, which counts reachable elements, needed kinds and enterable pyramids.
 * CoreOutlook::completable applies the trade rule, and the report keeps extremes over all games
 * plus a capped list of reasons.
 */
#include "world/core_completion.h"

#include <algorithm>

#include "rng.h"
#include "world/reach_checker.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

// The tile cell holding an item's picture (its top-left pixel, the play area at (60, 120)).
bool reachable(const std::vector<bool>& onFoot, int screen, const Place& p) {
    int column = screenLeft(screen) + tileColumnOf(p.x), row = screenTop(screen) + tileRowOf(p.y);
    return WorldMap::inside(column, row) && onFoot[size_t(row) * worldColumns + size_t(column)];
}

// The generator runs through 1 … 2^31 − 2; the game never lets it stand at 0, where it would stay.
int32_t sampleState(assetgen::Rng& rng) { return int32_t(1 + rng.next() % 2147483646u); }

}  // namespace

bool CoreOutlook::completable(bool accessCardInReach) const {
    if (!furnished || pyramidOnCore) return false;
    int needed = pyramidsNeeded();
    // With every kind in reach, neither pyramids nor the card are needed. Otherwise each missing
    // kind costs one reachable pyramid and one spare element. Example: 6 kinds and 10 elements in
    // reach give 3 needed and 4 trade goods, so 3 pyramids and the card suffice.
    return needed == 0 || (accessCardInReach && pyramidsInReach >= needed && tradeGoods() >= needed);
}

CoreOutlook judgeCore(const Furnishing& f, const std::vector<bool>& onFoot) {
    CoreOutlook o;
    o.furnished = f.finished;
    std::vector<int> kinds;
    for (int i = 1; i <= scatteredElements; ++i) {
        const Furnishing::Element& e = f.elements[size_t(i)];
        if (!e.place.any() || !reachable(onFoot, e.screen, e.place)) continue;
        ++o.elementsInReach;
        kinds.push_back(e.kind);
    }
    // A slot counts once when any reachable element has its kind, so a second element of that kind
    // adds to the trade goods instead.
    for (int n = 1; n <= coreSlots; ++n) o.kindsInReach += std::count(kinds.begin(), kinds.end(), f.core[size_t(n)]) > 0;
    for (int s = 1; s <= screenCount; ++s) {
        if (!f.pyramid[size_t(s)].any()) continue;
        if (s == coreScreen) o.pyramidOnCore = true;
        else if (reachable(onFoot, s, f.pyramid[size_t(s)])) ++o.pyramidsInReach;
    }
    return o;
}

CompletionReport checkCompletion(const WorldMap& map, const TileCollision& collision, int count, uint64_t sample) {
    MoveModel model(map, collision);
    std::vector<bool> onFoot = cellsOnFoot(reachFromStart(model));
    // The card's place is judged once, since it does not depend on the generator state.
    bool accessCard = reachable(onFoot, startScreen, Place{252, 328});
    Furnisher furnisher(map);
    assetgen::Rng rng(sample);
    CompletionReport report;
    for (; report.checked < count; ++report.checked) {
        int32_t state = sampleState(rng);
        CoreOutlook o = judgeCore(furnisher.furnish(state), onFoot);
        // These extremes take in every game, failed ones too; fewestSparePyramids goes negative
        // when a game has fewer pyramids in reach than it needs.
        report.mostPyramidsNeeded = std::max(report.mostPyramidsNeeded, o.pyramidsNeeded());
        report.fewestPyramids = std::min(report.fewestPyramids, o.pyramidsInReach);
        report.fewestSparePyramids = std::min(report.fewestSparePyramids, o.pyramidsInReach - o.pyramidsNeeded());
        if (o.completable(accessCard)) continue;
        // failed counts every failure but only the first 20 get a message; the card is blamed only
        // when pyramids were needed, as completable ignores it otherwise.
        ++report.failed;
        if (report.failures.size() < 20)
            report.failures.push_back("generator state " + std::to_string(state) + ": " +
                                      (!o.furnished       ? std::string("the start-up never ends")
                                       : o.pyramidOnCore  ? std::string("a pyramid on the core screen")
                                       : !accessCard      ? std::string("the access card is out of reach")
                                                          : std::to_string(o.kindsInReach) + " kinds in reach, " +
                                                                std::to_string(o.pyramidsInReach) + " pyramids, " +
                                                                std::to_string(o.tradeGoods()) + " elements to trade"));
    }
    return report;
}

}  // namespace orbworld
