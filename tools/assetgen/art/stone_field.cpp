/*
 * Builds a 64×48 map of stones that tiles seamlessly: one jittered seed per grid cell, with every
 * distance measured against copies of the seed shifted a whole tile in each direction, and
 * vertical offsets stretched by squash. compute records, for each pixel, the nearest seed's id,
 * the offset to it, and the nearest and second-nearest distances, and marks stones that never
 * reach the border band as interior. Looks other than 0 add extra seeds only where they leave
 * every border-band sample as the plain wall had it, so any two looks of one seed join. stoneField
 * caches each field by its four parameters, and the references it returns stay valid because the
 * map holds unique_ptrs.
 */
#include "art/stone_field.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "rng.h"

namespace assetgen {
namespace {

constexpr int W = 64, H = 48;
constexpr float squash = 1.25f;  // stones are wider than tall
constexpr int band = 3;          // border pixels every look keeps

bool inBand(int x, int y) { return x < band || y < band || x >= W - band || y >= H - band; }

// Distance from pixel (x, y) to a seed, the tile repeating in every direction.
float wrappedDistance(int x, int y, float sx, float sy) {
    // Checks the nine copies of the seed, shifted by −1, 0 and +1 tiles on each axis.
    float best = 1e9f;
    for (int oy = -H; oy <= H; oy += H)
        for (int ox = -W; ox <= W; ox += W)
            best = std::min(best, std::hypot(float(x) + 0.5f - (sx + float(ox)), (float(y) + 0.5f - (sy + float(oy))) * squash));
    return best;
}

}  // namespace

StoneField::StoneField(int seed, int across, int down, int look) : samples_(size_t(W) * H) {
    Rng rng(uint64_t(uint32_t(seed)) * 0x9E37u + 17);
    // For example, across 4 and down 3 give 16×16 cells.
    float cw = float(W) / float(across), ch = float(H) / float(down);
    // Seeds too close together make slivers of stone that would catch the eye, repeated in every tile.
    auto apart = [&](float x, float y, const std::vector<Seed>& others) {
        for (const Seed& o : others)
            for (int oy = -H; oy <= H; oy += H)
                for (int ox = -W; ox <= W; ox += W)
                    if (std::hypot(o.x + float(ox) - x, (o.y + float(oy) - y) * squash) < 0.6f * std::min(cw, ch * squash)) return false;
        return true;
    };
    std::vector<Seed> seeds;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            float x = 0, y = 0;
            // Each seed sits at least 2 px inside its cell. If all 30 tries are too close, the
            // last one is kept anyway.
            for (int attempt = 0; attempt < 30; ++attempt) {
                x = float(i) * cw + 2 + rng.unit() * (cw - 4);
                y = float(j) * ch + 2 + rng.unit() * (ch - 4);
                if (apart(x, y, seeds)) break;
            }
            seeds.push_back({x, y, j * across + i});
        }
    compute(seeds);
    if (look == 0) return;

    // A seed inside the tile changes a border pixel only where it comes nearer than that pixel's
    // second-nearest seed: such seeds are refused, so the border stays that of the plain wall.
    std::vector<StoneSample> plain = samples_;
    Rng extra(uint64_t(uint32_t(seed)) * 0x51EDu + uint64_t(look) * 7919u);
    // Even looks want two extra seeds and odd looks three. Fewer are added if 40 tries run out.
    int wanted = 2 + look % 2, added = 0;
    for (int attempt = 0; attempt < 40 && added < wanted; ++attempt) {
        float sx = extra.range(12.0f, 52.0f), sy = extra.range(10.0f, 38.0f);
        bool fits = true;
        // Plain distance to the grid seeds, not wrapped, must be at least 7.
        for (const Seed& s : seeds) fits = fits && std::hypot(s.x - sx, (s.y - sy) * squash) >= 7.0f;
        for (int y = 0; y < H && fits; ++y)
            for (int x = 0; x < W && fits; ++x)
                if (inBand(x, y)) fits = wrappedDistance(x, y, sx, sy) >= plain[size_t(y) * W + size_t(x)].f2;
        if (!fits) continue;
        // Extra ids start at 100, clear of the grid's ids.
        seeds.push_back({sx, sy, 100 + added});
        ++added;
    }
    compute(seeds);
}

void StoneField::compute(const std::vector<Seed>& seeds) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            StoneSample r{0, 1e9f, 1e9f, 0, 0, false};
            for (const Seed& s : seeds)
                for (int oy = -H; oy <= H; oy += H)
                    for (int ox = -W; ox <= W; ox += W) {
                        float sx = s.x + float(ox), sy = s.y + float(oy);
                        float d = std::hypot(float(x) + 0.5f - sx, (float(y) + 0.5f - sy) * squash);
                        // A new nearest distance pushes the old nearest down to second place.
                        if (d < r.f1) {
                            r.f2 = r.f1;
                            r.f1 = d;
                            r.id = s.id;
                            // The offset is taken from the pixel's corner, not the 0.5-shifted
                            // centre used for the distances.
                            r.dx = float(x) - sx;
                            r.dy = float(y) - sy;
                        } else if (d < r.f2) {
                            r.f2 = d;
                        }
                    }
            samples_[size_t(y) * W + size_t(x)] = r;
        }
    // Every seed id must be below 256 to index this table.
    std::vector<bool> onBorder(256, false);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (inBand(x, y)) onBorder[size_t(samples_[size_t(y) * W + size_t(x)].id)] = true;
    for (StoneSample& s : samples_) s.interior = !onBorder[size_t(s.id)];
}

const StoneField& stoneField(int seed, int across, int down, int look) {
    static std::map<std::tuple<int, int, int, int>, std::unique_ptr<StoneField>> fields;
    // The first request for a key creates an empty entry, which is filled here. Later calls return
    // the same field.
    auto& f = fields[{seed, across, down, look}];
    if (!f) f = std::make_unique<StoneField>(seed, across, down, look);
    return *f;
}

}  // namespace assetgen
