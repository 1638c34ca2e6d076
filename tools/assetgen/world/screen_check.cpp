#include "world/screen_check.h"

#include <array>
#include <vector>

#include "world/tile_catalog.h"

namespace orbworld {
namespace {

constexpr int localStates = screenColumns * screenRows * modeCount;

struct Exits {
    bool left = false, right = false, up = false, down = false, passageLeft = false, passageRight = false;
};

// Searches the screen from one state; moves that leave it are noted as exits and not followed.
void explore(const MoveModel& model, int screen, const State& from, std::array<bool, localStates>& seen, Exits& exits) {
    int left = screenLeft(screen), top = screenTop(screen);
    auto local = [&](const State& s) { return ((s.row - top) * screenColumns + (s.column - left)) * modeCount + int(s.mode); };
    auto inside = [&](const State& s) {
        return s.column >= left && s.column < left + screenColumns && s.row >= top && s.row < top + screenRows;
    };
    std::vector<State> queue{from};
    seen[size_t(local(from))] = true;
    std::vector<Move> moves;
    for (size_t i = 0; i < queue.size(); ++i) {
        moves.clear();
        model.moves(queue[i], moves);
        for (const Move& m : moves) {
            const State& t = m.to;
            if (!inside(t)) {
                // A rider can only get off at a dock: leaving a screen riding proves nothing about the next one.
                if (t.mode == Mode::ride) continue;
                int other = WorldMap::inside(t.column, t.row) ? screenAt(t.column, t.row) : 0;
                if (t.row < top) exits.up = true;
                else if (t.row >= top + screenRows) exits.down = true;
                else if (t.column < left) (other == screen - 1 && queue[i].column == left ? exits.left : exits.passageLeft) = true;
                else (other == screen + 1 && queue[i].column == left + screenColumns - 1 ? exits.right : exits.passageRight) = true;
                continue;
            }
            if (seen[size_t(local(t))]) continue;
            seen[size_t(local(t))] = true;
            queue.push_back(t);
        }
    }
}

}  // namespace

bool screenPlayable(const MoveModel& model, const WorldMap& map, int screen, const ScreenPlan& plan) {
    int left = screenLeft(screen), top = screenTop(screen);
    std::vector<State> entries;
    // Side passages are entered standing on their floor.
    for (int x : {0, 7}) {
        int row = x == 0 ? plan.left : plan.right;
        if (row < 0) continue;
        if (!model.walkable(map.at(left + x, top + row)) || !model.standOn(map.at(left + x, top + row + 1))) return false;
        entries.push_back({left + x, top + row, Mode::stand});
    }
    if (plan.up >= 0) entries.push_back({left + plan.up, top, Mode::fall1});
    if (plan.down >= 0) {
        // Climbing in from below ends on platforms in the second row from the bottom.
        if (!model.open(map.at(left + plan.down, top + 5)) || !model.walkable(map.at(left + plan.down, top + 4))) return false;
        entries.push_back({left + plan.down, top + 4, Mode::stand});
    }

    std::array<bool, localStates> all{};
    for (const State& e : entries) {
        std::array<bool, localStates> seen{};
        Exits exits;
        explore(model, screen, e, seen, exits);
        if ((plan.left >= 0 && !exits.left) || (plan.right >= 0 && !exits.right) || (plan.up >= 0 && !exits.up) ||
            (plan.down >= 0 && !exits.down))
            return false;
        for (size_t i = 0; i < all.size(); ++i) all[i] = all[i] || seen[i];
    }
    // Every place to stand is reached from some way in (no sealed pockets, every item spot in reach).
    for (int y = 0; y < screenRows; ++y)
        for (int x = 0; x < screenColumns; ++x) {
            int v = map.at(left + x, top + y);
            // Passage tiles are reached by coming through the passage from the next screen.
            if (v == passageLeft || v == passageRight) continue;
            if (tileInfo(v).kind == TileKind::rock || !model.walkable(v) || !model.standOn(map.at(left + x, top + y + 1))) continue;
            bool reached = false;
            for (int m = 0; m < modeCount; ++m) reached = reached || all[size_t((y * screenColumns + x) * modeCount + m)];
            if (!reached) return false;
        }
    return true;
}

}  // namespace orbworld
