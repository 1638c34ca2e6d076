// Register allocation by linear scan over live intervals.
//
// The instructions are numbered in layout order; instruction i reads its operands at 4i, destroys the
// registers it clobbers at 4i + 1 and writes its result at 4i + 2, so an operand's register may take the
// result and only values live across a call compete with the call's clobbers. Liveness is computed per block
// over the control-flow graph (Gosub's returns included); a virtual register's interval is the hull of the
// places where it is live. Intervals are visited by their start; each takes a free register that nothing
// clobbers while it lives, or, when none is free, the least used of it and the intervals holding usable
// registers goes to a frame slot (a use inside a loop counts eight times one outside it).
//
// Int values may have EAX and EDX (unless a call, division or wide multiplication happens while they live),
// EBX, ESI and EDI; ECX is the emitter's scratch register. Float values have XMM1 to XMM7, none of
// which survives a call; XMM0 is the emitter's scratch register.
#include <algorithm>
#include <cstdint>

#include "compiler/liveness.h"

namespace vorn::ir {

namespace {

struct Interval {
    int start = INT32_MAX;
    int end = -1;
    double weight = 0;

    void cover(int at) {
        start = std::min(start, at);
        end = std::max(end, at);
    }
};

bool clobbersCallerSaved(const Inst& i) {
    return i.op == Op::Call || i.op == Op::Div || i.op == Op::Mod || i.op == Op::MulHigh;
}

class LinearScan {
public:
    LinearScan(Function& f, bool optimize) : f_(f), optimize_(optimize) {}

    Allocation run() {
        size_t n = f_.vregs.size();
        allocation_.places.resize(n);
        if (!optimize_) {
            for (size_t v = 0; v < n; ++v) spill(static_cast<int>(v));
            return allocation_;
        }
        intervals_.resize(n);
        buildIntervals();
        scan(Cls::Int, {EAX, EDX, EBX, ESI, EDI});
        scan(Cls::Float, {1, 2, 3, 4, 5, 6, 7});
        for (Reg r : {EBX, ESI, EDI})
            if (used_[r]) allocation_.savedRegisters.push_back(r);
        return allocation_;
    }

private:
    void buildIntervals() {
        Liveness live = computeLiveness(f_);
        int position = 0;
        for (int b : f_.layout) {
            const Block& block = f_.blocks[static_cast<size_t>(b)];
            live.in[static_cast<size_t>(b)].forEach([&](int v) { intervals_[static_cast<size_t>(v)].cover(position); });
            double weight = 1;
            for (int d = 0; d < std::min(block.loopDepth, 8); ++d) weight *= 8;
            for (const Inst& inst : block.insts) {
                forEachUse(inst, [&](int v) {
                    intervals_[static_cast<size_t>(v)].cover(position);
                    intervals_[static_cast<size_t>(v)].weight += weight;
                });
                if (inst.dst != none) {
                    intervals_[static_cast<size_t>(inst.dst)].cover(position + 2);
                    intervals_[static_cast<size_t>(inst.dst)].weight += weight;
                }
                if (clobbersCallerSaved(inst)) {
                    clobbers_[EAX].push_back(position + 1);
                    clobbers_[EDX].push_back(position + 1);
                    if (inst.op == Op::Call)
                        for (int x = 1; x < 8; ++x) clobbers_[8 + x].push_back(position + 1);
                }
                position += 4;
            }
            live.out[static_cast<size_t>(b)].forEach([&](int v) { intervals_[static_cast<size_t>(v)].cover(position - 1); });
        }
    }

    bool clobbered(int reg, const Interval& at) const {
        const std::vector<int>& positions = clobbers_[reg];
        auto found = std::lower_bound(positions.begin(), positions.end(), at.start);
        return found != positions.end() && *found <= at.end;
    }

    void scan(Cls cls, std::vector<int> registers) {
        int offset = cls == Cls::Float ? 8 : 0;  // clobber lists: 0-7 general registers, 8-15 XMM registers
        std::vector<int> order;
        for (size_t v = 0; v < intervals_.size(); ++v)
            if (f_.vregs[v] == cls && intervals_[v].end >= 0) order.push_back(static_cast<int>(v));
        std::sort(order.begin(), order.end(), [&](int a, int b) { return at(a).start < at(b).start; });
        std::vector<int> active;  // virtual registers holding a register
        std::vector<int> holder(16, none);
        for (int v : order) {
            const Interval& current = at(v);
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [&](int a) {
                                            if (at(a).end >= current.start) return false;
                                            holder[static_cast<size_t>(place(a).reg + offset)] = none;
                                            return true;
                                        }),
                         active.end());
            int chosen = none;
            for (int r : registers) {
                if (holder[static_cast<size_t>(r + offset)] == none && !clobbered(r + offset, current)) {
                    chosen = r;
                    break;
                }
            }
            if (chosen == none) {
                // The least used of this interval and those holding a register it could have.
                int victim = v;
                for (int a : active) {
                    int r = place(a).reg;
                    if (!clobbered(r + offset, current) && at(a).weight < at(victim).weight) victim = a;
                }
                if (victim == v) {
                    spill(v);
                    continue;
                }
                chosen = place(victim).reg;
                spill(victim);
                active.erase(std::find(active.begin(), active.end(), victim));
            }
            place(v).reg = chosen;
            holder[static_cast<size_t>(chosen + offset)] = v;
            if (cls == Cls::Int) used_[chosen] = true;
            active.push_back(v);
        }
    }

    void spill(int v) {
        Allocation::Place& p = place(v);
        p.reg = none;
        int home = f_.homes[static_cast<size_t>(v)];
        p.slot = home != none ? home : f_.newSlot();
    }

    const Interval& at(int v) const { return intervals_[static_cast<size_t>(v)]; }
    Allocation::Place& place(int v) { return allocation_.places[static_cast<size_t>(v)]; }

    Function& f_;
    bool optimize_;
    Allocation allocation_;
    std::vector<Interval> intervals_;
    std::vector<int> clobbers_[16];
    bool used_[8] = {};
};

}  // namespace

Allocation allocateRegisters(Function& f, bool optimize) { return LinearScan(f, optimize).run(); }

}  // namespace vorn::ir
