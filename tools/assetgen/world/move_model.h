// The player's movement on the tile grid. A state is a tile the player is in and how it is there:
// standing (on a floor or on its own platforms), riding a hover pad, or falling with the number of rows
// fallen so far (0, 1, 2 or more). Each move is one the game's rules make possible for every pixel position
// the model allows in that tile; see the notes at each move in move_model.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "world/world_map.h"

namespace orbworld {

enum class Mode : uint8_t { stand, ride, fall0, fall1, fall2 };
constexpr int modeCount = 5;

struct State {
    int column = 0, row = 0;
    Mode mode = Mode::stand;
    int index() const { return (row * worldColumns + column) * modeCount + int(mode); }
    static State fromIndex(int i) {
        return State{i / modeCount % worldColumns, i / modeCount / worldColumns, Mode(i % modeCount)};
    }
};
constexpr int stateCount = worldColumns * worldRows * modeCount;

struct Move {
    State to;
    int platforms;  // energy spent: platforms built
};

class MoveModel {
public:
    MoveModel(const WorldMap& map, const TileCollision& collision) : map_(map), collision_(collision) {}

    // Appends every move from s; moves may lead outside the world (the caller judges those).
    void moves(const State& s, std::vector<Move>& out) const;

    // Tile predicates, for the checker's own rules.
    int tile(int column, int row) const { return map_.at(column, row); }
    bool walkable(int value) const;     // the player can be in the tile's lower 32 px
    bool open(int value) const;         // no solid cell and nothing deadly: the player can pass vertically
    bool floorTop(int value) const;     // a whole solid top row to stand on
    bool standOn(int value) const { return floorTop(value) || value == 411; }
    bool deadly(int value) const { return value == 405 || value == 406; }
    uint16_t solid(int value) const;
    uint16_t action(int value) const;

private:
    void walk(const State& s, int dx, std::vector<Move>& out) const;
    void arrive(int column, int row, std::vector<Move>& out) const;  // standing if there is a floor, else falling
    void fall(const State& s, std::vector<Move>& out) const;
    void climb(const State& s, std::vector<Move>& out) const;
    void lift(const State& s, std::vector<Move>& out) const;
    void ride(const State& s, std::vector<Move>& out) const;
    void passage(const State& s, int dx, std::vector<Move>& out) const;

    const WorldMap& map_;
    const TileCollision& collision_;
};

}  // namespace orbworld
