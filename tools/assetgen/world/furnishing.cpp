#include "world/furnishing.h"

#include "core/random_generator.h"
#include "world/world_rules.h"

namespace orbworld {
namespace {

// More passes than any working generator needs: a stuck one (state 0) would go on for ever.
constexpr int passLimit = 1000;
constexpr int pyramidsWanted = 20;

// The game's float-to-int conversion: to the nearest integer, ties to even (exact for the small values here).
int roundHalfEven(float v) {
    int i = int(v);
    float fraction = v - float(i);
    if (fraction > 0.5f || (fraction == 0.5f && (i & 1))) return i + 1;
    if (fraction < -0.5f || (fraction == -0.5f && (i & 1))) return i - 1;
    return i;
}

// int(Rnd(from, to)); the game's one-argument Rnd(a) is Rnd(a, 0).
int rnd(float from, float to = 0) { return roundHalfEven(randomBetween(from, to)); }

// The scratch list of candidate spots: an entry is written at `count` and kept only when committed.
struct Candidates {
    std::array<Place, 49> place{};
    int count = 0;
    void write(const Spot& s, bool commit) {
        place[size_t(count)] = Place{s.itemX(), s.itemY()};
        if (commit) ++count;
    }
    void clear() {
        for (int i = 0; i <= count; ++i) place[size_t(i)] = Place{};
        count = 0;
    }
};

}  // namespace

Furnisher::Furnisher(const WorldMap& map) {
    for (int s = 1; s <= screenCount; ++s) spots_[size_t(s)] = screenSpots(map, s);
}

Furnishing Furnisher::furnish(int32_t state) const {
    seedRandom(state);
    Furnishing f;
    placePowerups(f);
    placeElements(f);
    if (f.finished) drawCore(f);
    if (f.finished) placePyramids(f);
    return f;
}

void Furnisher::placePowerups(Furnishing& f) const {
    Candidates c;
    for (int s = 1; s <= screenCount; ++s) {
        for (const Spot& spot : spots_[size_t(s)]) c.write(spot, spot.powerupRoom);
        if (rnd(4) != 3) {
            int k = rnd(float(c.count));
            f.powerup[size_t(s)] = c.place[size_t(k)];
            f.powerupKind[size_t(s)] = rnd(1, 8);
        }
        c.clear();
    }
}

// One record a screen and pass: the lowest record on the screen, even when it already lies there, so
// the others wait for a later pass and a new screen.
void Furnisher::placeElements(Furnishing& f) const {
    Candidates c;
    for (int pass = 0; pass < passLimit; ++pass) {
        for (int i = 1; i <= scatteredElements; ++i) {
            Furnishing::Element& e = f.elements[size_t(i)];
            if (e.place.any()) continue;
            e.screen = rnd(1, screenCount);
            e.kind = rnd(1, 24);
        }
        std::array<int, screenCount + 1> lowest{};
        for (int i = scatteredElements; i >= 1; --i) lowest[size_t(f.elements[size_t(i)].screen)] = i;
        for (int s = 1; s <= screenCount; ++s) {
            int record = lowest[size_t(s)];
            if (record == 0) continue;
            const Place& powerup = f.powerup[size_t(s)];
            if (s != coreScreen)
                for (const Spot& spot : spots_[size_t(s)])
                    if (spot.itemX() != powerup.x && spot.itemY() != powerup.y) c.write(spot, spot.elementRoom);
            int k = rnd(float(c.count));
            Furnishing::Element& e = f.elements[size_t(record)];
            if (!e.place.any()) e.place = c.place[size_t(k)];
            c.clear();
        }
        int placed = 0;
        for (int i = 1; i <= scatteredElements; ++i) placed += f.elements[size_t(i)].place.any();
        if (placed == scatteredElements) return;
    }
    f.finished = false;
}

void Furnisher::drawCore(Furnishing& f) const {
    for (int draw = 0; draw < passLimit * 100; ++draw) {
        for (int n = 1; n <= coreSlots; ++n) f.core[size_t(n)] = rnd(1, 24);
        bool distinct = true;
        for (int a = 1; a <= coreSlots; ++a)
            for (int b = a + 1; b <= coreSlots; ++b) distinct = distinct && f.core[size_t(a)] != f.core[size_t(b)];
        if (distinct) return;
    }
    f.finished = false;
}

// A screen picked again in a later pass gets the same spot and counts again.
void Furnisher::placePyramids(Furnishing& f) const {
    int counted = 0;
    for (int pass = 0; pass < passLimit; ++pass) {
        for (int s = 1; s <= screenCount; ++s) {
            const std::vector<Spot>& spots = spots_[size_t(s)];
            Place last = spots.empty() ? Place{} : Place{spots.back().itemX(), spots.back().itemY()};
            if (rnd(10) == 1 && !f.powerup[size_t(s)].any()) {
                f.pyramid[size_t(s)] = last;
                ++counted;
            }
        }
        if (counted >= pyramidsWanted) return;
    }
    f.finished = false;
}

}  // namespace orbworld
