// The stones of a rock wall: Worley cells that wrap around the 64 × 48 tile, so neighbouring blocks join.
// Every look of a wall shares the stones along the tile's border and differs inside it, where extra
// stones split the big ones: any look can stand next to any other without a seam, and a fill of rock
// does not repeat every 64 pixels.
#pragma once
#include <cstddef>
#include <vector>

namespace assetgen {

struct StoneSample {
    int id = 0;              // which stone
    float f1 = 0, f2 = 0;    // distance to the nearest and second-nearest seed
    float dx = 0, dy = 0;    // offset from the nearest seed
    bool interior = false;   // the stone stays clear of the tile's border (its shade may vary by look)
};

class StoneField {
public:
    // across × down jittered seeds over the tile; look 0 is the plain wall, other looks add stones inside.
    StoneField(int seed, int across, int down, int look);
    const StoneSample& at(int x, int y) const { return samples_[std::size_t(y) * 64 + std::size_t(x)]; }

private:
    struct Seed {
        float x, y;
        int id;
    };
    void compute(const std::vector<Seed>& seeds);

    std::vector<StoneSample> samples_;
};

// Fields are made once per seed, grid and look.
const StoneField& stoneField(int seed, int across, int down, int look);

}  // namespace assetgen
