// Register allocation by linear scan over live intervals with holes.
//
// The instructions are numbered in layout order; instruction i reads its operands at 4i, destroys the
// registers it clobbers at 4i + 1 and writes its result at 4i + 2, so an operand's register may take the
// result and only values live across an instruction compete with its clobbers. A virtual register's
// interval is the list of ranges where it is live, from liveness over the control-flow graph (Gosub's
// returns included): a variable set in two branches, or a value unused while a call is made, has holes.
// Intervals are visited by their start; those holding registers are active where they are live and
// inactive in their holes, and an interval may take a register whose holders are all in holes wherever it
// lives. Each takes a free register or a frame slot:
//  - EBX, ESI and EDI survive calls; the function saves those it uses.
//  - EAX and EDX (ints) and XMM1 to XMM7 (floats) do not: a value living across calls may still have one,
//    stored before each call and loaded after it, when it is used more than that costs (a use or call inside
//    a loop counting eight times one outside it). EAX and EDX are also taken by division and wide
//    multiplication, and no value may live in them across those.
//  - When no register is free, the one whose holders are used least, if that is less than the interval
//    itself, is taken from them (they go to frame slots); else the interval goes to a frame slot.
// ECX and XMM0 are the emitter's scratch registers.
#include <algorithm>
#include <cstdint>

#include "compiler/liveness.h"

namespace vorn::ir {

namespace {

struct Range {
    int start, end;  // inclusive
};

// The ranges of a virtual register, sorted and apart.
struct Interval {
    std::vector<Range> ranges;
    double weight = 0;

    int start() const { return ranges.front().start; }
    int end() const { return ranges.back().end; }
    bool empty() const { return ranges.empty(); }

    // Built from the last instruction back: ranges arrive at or before the front.
    void addFront(int start, int end) {
        if (!ranges.empty() && ranges.front().start <= end + 1) {
            ranges.front().start = std::min(ranges.front().start, start);
            ranges.front().end = std::max(ranges.front().end, end);
            return;
        }
        ranges.insert(ranges.begin(), {start, end});
    }
    // A definition: the value is live from here, not from the block's start.
    void definedAt(int at) {
        if (ranges.empty() || ranges.front().start > at) ranges.insert(ranges.begin(), {at, at});
        else ranges.front().start = at;
    }

    bool covers(int at) const {
        auto r = std::upper_bound(ranges.begin(), ranges.end(), at, [](int p, const Range& x) { return p < x.start; });
        return r != ranges.begin() && std::prev(r)->end >= at;
    }
    bool intersects(const Interval& other) const {
        size_t a = 0, b = 0;
        while (a < ranges.size() && b < other.ranges.size()) {
            const Range &x = ranges[a], &y = other.ranges[b];
            if (x.end < y.start) ++a;
            else if (y.end < x.start) ++b;
            else return true;
        }
        return false;
    }
};

bool takesEaxAndEdx(const Inst& i) { return i.op == Op::Div || i.op == Op::Mod || i.op == Op::MulHigh; }

bool survivesCalls(int reg, Cls cls) { return cls == Cls::Int && (reg == EBX || reg == ESI || reg == EDI); }

class LinearScan {
public:
    struct Call {
        int position;
        double weight;
    };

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
        std::vector<int> first(f_.blocks.size());
        int position = 0;
        for (int b : f_.layout) {
            first[static_cast<size_t>(b)] = position;
            const Block& block = f_.blocks[static_cast<size_t>(b)];
            double weight = 1;
            for (int d = 0; d < std::min(block.loopDepth, 8); ++d) weight *= 8;
            for (const Inst& inst : block.insts) {
                forEachUse(inst, [&](int v) { at(v).weight += weight; });
                if (inst.dst != none) at(inst.dst).weight += weight;
                if (inst.op == Op::Call) calls_.push_back({position + 1, weight});
                if (takesEaxAndEdx(inst)) divisions_.push_back(position + 1);
                position += 4;
            }
        }
        int end = position;
        for (auto b = f_.layout.rbegin(); b != f_.layout.rend(); ++b) {
            const Block& block = f_.blocks[static_cast<size_t>(*b)];
            int from = first[static_cast<size_t>(*b)], to = end - 1;
            live.out[static_cast<size_t>(*b)].forEach([&](int v) { at(v).addFront(from, to); });
            int at4 = from + 4 * static_cast<int>(block.insts.size());
            for (auto inst = block.insts.rbegin(); inst != block.insts.rend(); ++inst) {
                at4 -= 4;
                if (inst->dst != none) at(inst->dst).definedAt(at4 + 2);
                forEachUse(*inst, [&](int v) { at(v).addFront(from, at4); });
            }
            end = from;
        }
    }

    // The cost of keeping the interval in a register that calls destroy: a store and a load at each call it
    // lives across.
    double callCost(const Interval& i) const {
        double cost = 0;
        for (auto c = firstCall(i); c != calls_.end() && c->position <= i.end(); ++c)
            if (i.covers(c->position)) cost += 2 * c->weight;
        return cost;
    }

    std::vector<Call>::const_iterator firstCall(const Interval& i) const;

    // Whether the interval may have the register; cost is what saving it around calls costs.
    bool usable(int reg, Cls cls, const Interval& i, double& cost) const {
        cost = 0;
        if (cls == Cls::Int && (reg == EAX || reg == EDX)) {
            auto d = std::lower_bound(divisions_.begin(), divisions_.end(), i.start());
            for (; d != divisions_.end() && *d <= i.end(); ++d)
                if (i.covers(*d)) return false;
        }
        if (survivesCalls(reg, cls)) return true;
        cost = callCost(i);
        return cost == 0 || cost < i.weight;
    }

    void scan(Cls cls, const std::vector<int>& registers) {
        std::vector<int> order;
        for (size_t v = 0; v < intervals_.size(); ++v)
            if (f_.vregs[v] == cls && !intervals_[v].empty()) order.push_back(static_cast<int>(v));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return at(a).start() < at(b).start(); });
        std::vector<int> active, inactive;  // holding registers: live here, or in a hole here
        for (int v : order) {
            const Interval& current = at(v);
            int p = current.start();
            std::vector<int> stillActive, stillInactive;
            for (int list = 0; list < 2; ++list) {
                for (int a : list == 0 ? active : inactive) {
                    if (at(a).end() < p) continue;  // handled
                    (at(a).covers(p) ? stillActive : stillInactive).push_back(a);
                }
            }
            active = std::move(stillActive);
            inactive = std::move(stillInactive);
            // For each register, the holders this interval would overlap.
            auto holders = [&](int r) {
                std::vector<int> overlapping;
                for (int a : active)
                    if (place(a).reg == r) overlapping.push_back(a);
                for (int a : inactive)
                    if (place(a).reg == r && at(a).intersects(current)) overlapping.push_back(a);
                return overlapping;
            };
            int chosen = none;
            double chosenCost = 0;
            for (int r : registers) {
                double cost;
                if (!usable(r, cls, current, cost) || !holders(r).empty()) continue;
                if (chosen == none || cost < chosenCost) chosen = r, chosenCost = cost;
            }
            if (chosen == none) {
                double least = current.weight;
                for (int r : registers) {
                    double cost, taken = 0;
                    if (!usable(r, cls, current, cost)) continue;
                    for (int a : holders(r)) taken += at(a).weight;
                    if (taken < least) least = taken, chosen = r;
                }
                if (chosen == none) {
                    spill(v);
                    continue;
                }
                for (int a : holders(chosen)) {
                    spill(a);
                    active.erase(std::remove(active.begin(), active.end(), a), active.end());
                    inactive.erase(std::remove(inactive.begin(), inactive.end(), a), inactive.end());
                }
            }
            place(v).reg = chosen;
            if (cls == Cls::Int) used_[chosen] = true;
            active.push_back(v);
        }
        // Values in registers that calls destroy are stored before each call they live across and loaded after.
        for (int v : order) {
            int reg = place(v).reg;
            if (reg == none || survivesCalls(reg, cls)) continue;
            const Interval& i = at(v);
            for (auto c = firstCall(i); c != calls_.end() && c->position <= i.end(); ++c) {
                if (!i.covers(c->position)) continue;
                if (place(v).slot == none) place(v).slot = homeSlot(v);
                allocation_.savedAroundCalls[(c->position - 1) / 4].push_back(v);
            }
        }
    }

    int homeSlot(int v) {
        int home = f_.homes[static_cast<size_t>(v)];
        return home != none ? home : f_.newSlot();
    }

    void spill(int v) {
        Allocation::Place& p = place(v);
        p.reg = none;
        p.slot = homeSlot(v);
    }

    Interval& at(int v) { return intervals_[static_cast<size_t>(v)]; }
    Allocation::Place& place(int v) { return allocation_.places[static_cast<size_t>(v)]; }

    Function& f_;
    bool optimize_;
    Allocation allocation_;
    std::vector<Interval> intervals_;
    std::vector<Call> calls_;     // where calls destroy EAX, ECX, EDX and the XMM registers
    std::vector<int> divisions_;  // where EAX and EDX are taken
    bool used_[8] = {};
};

std::vector<LinearScan::Call>::const_iterator LinearScan::firstCall(const Interval& i) const {
    return std::lower_bound(calls_.begin(), calls_.end(), i.start(),
                            [](const Call& c, int start) { return c.position < start; });
}

}  // namespace

Allocation allocateRegisters(Function& f, bool optimize) { return LinearScan(f, optimize).run(); }

}  // namespace vorn::ir
