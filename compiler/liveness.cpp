/*
 * Computes, for each block, the virtual registers live on entry and on exit, by iterating a
 * backward data-flow pass to a fixpoint over word-wide bitsets.
 */
#include "compiler/liveness.h"

namespace vorn::ir {

bool Bits::merge(const Bits& other, const Bits* except) {
    bool changed = false;
    for (size_t w = 0; w < words_.size(); ++w) {
        // With no except set, the mask is all ones, so all of other is added; both sets must have
        // the same word count.
        uint64_t merged = words_[w] | (other.words_[w] & (except ? ~except->words_[w] : ~uint64_t(0)));
        changed |= merged != words_[w];
        words_[w] = merged;
    }
    return changed;
}

Liveness computeLiveness(const Function& f) {
    size_t n = f.vregs.size(), blocks = f.blocks.size();
    std::vector<Bits> uses(blocks, Bits(n)), defs(blocks, Bits(n));
    for (size_t b = 0; b < blocks; ++b) {
        for (const Inst& inst : f.blocks[b].insts) {
            forEachUse(inst, [&](int v) {
                // A use counts for the block only if no earlier instruction defined it; the use is
                // tested before dst is set, so "v = v + 1" still uses v.
                if (!defs[b].test(v)) uses[b].set(v);
            });
            if (inst.dst != none) defs[b].set(inst.dst);
        }
    }
    Liveness live{std::vector<Bits>(blocks, Bits(n)), std::vector<Bits>(blocks, Bits(n))};
    // In = uses + (out - defs), out = the union of the successors' in; backwards, so that most of a pass's
    // news flows up at once.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto b = f.layout.rbegin(); b != f.layout.rend(); ++b) {
            size_t i = static_cast<size_t>(*b);
            // out changes need not set changed: out only grows when a successor's in grew, which
            // already set it.
            for (int s : f.blocks[i].successors) live.out[i].merge(live.in[static_cast<size_t>(s)]);
            changed |= live.in[i].merge(uses[i]);
            changed |= live.in[i].merge(live.out[i], &defs[i]);
        }
    }
    return live;
}

}  // namespace vorn::ir
