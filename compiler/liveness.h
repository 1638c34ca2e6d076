// Which virtual registers are live where: at the start and at the end of every block, by the usual
// backward data-flow over the control-flow graph until nothing changes.
#pragma once
#include <cstdint>
#include <vector>

#include "compiler/ir.h"

namespace vorn::ir {

// A set of virtual registers.
class Bits {
public:
    explicit Bits(size_t n = 0) : words_((n + 63) / 64) {}
    void set(int i) { words_[static_cast<size_t>(i) >> 6] |= uint64_t(1) << (i & 63); }
    void reset(int i) { words_[static_cast<size_t>(i) >> 6] &= ~(uint64_t(1) << (i & 63)); }
    bool test(int i) const { return (words_[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1; }
    // this |= other & ~except; returns whether this changed
    bool merge(const Bits& other, const Bits* except = nullptr);
    template <class F>
    void forEach(F f) const {
        for (size_t w = 0; w < words_.size(); ++w)
            for (uint64_t bits = words_[w]; bits; bits &= bits - 1)
                f(static_cast<int>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    }

private:
    std::vector<uint64_t> words_;
};

struct Liveness {
    std::vector<Bits> in, out;  // per block
};

Liveness computeLiveness(const Function& f);

}  // namespace vorn::ir
