// Loop-invariant loads. Loops are found as the control-flow graph has them (a back edge to a block that
// dominates its source), so a loop entered by a Goto into its middle is not one and nothing moves out of
// it. Within a loop, a load of a global or of an array descriptor word is invariant when no instruction of
// the loop stores there, hands the word's address to a call, or calls a program function that may store
// there. Such loads cannot fault, so they move to the loop's preheader even from a branch the loop may
// not take.
#include <algorithm>
#include <set>

#include "compiler/optimize.h"

namespace vorn::ir {

namespace {

class Dominators {
public:
    explicit Dominators(const Function& f) : idom_(f.blocks.size(), none), order_(f.blocks.size(), none) {
        std::vector<int> postorder;
        std::vector<bool> seen(f.blocks.size());
        // Depth-first from the entry without recursion: (block, next successor to visit).
        std::vector<std::pair<int, size_t>> stack = {{0, 0}};
        seen[0] = true;
        while (!stack.empty()) {
            auto& [b, next] = stack.back();
            const std::vector<int>& succ = f.blocks[static_cast<size_t>(b)].successors;
            if (next < succ.size()) {
                int s = succ[next++];
                if (!seen[static_cast<size_t>(s)]) {
                    seen[static_cast<size_t>(s)] = true;
                    stack.push_back({s, 0});
                }
            } else {
                postorder.push_back(b);
                stack.pop_back();
            }
        }
        for (size_t i = 0; i < postorder.size(); ++i) order_[static_cast<size_t>(postorder[i])] = static_cast<int>(i);
        idom_[0] = 0;
        for (bool changed = true; changed;) {
            changed = false;
            for (auto b = postorder.rbegin(); b != postorder.rend(); ++b) {
                if (*b == 0) continue;
                int dom = none;
                for (int p : f.blocks[static_cast<size_t>(*b)].predecessors) {
                    if (idom_[static_cast<size_t>(p)] == none) continue;
                    dom = dom == none ? p : intersect(p, dom);
                }
                if (dom != idom_[static_cast<size_t>(*b)]) {
                    idom_[static_cast<size_t>(*b)] = dom;
                    changed = true;
                }
            }
        }
    }

    bool reachable(int b) const { return idom_[static_cast<size_t>(b)] != none; }

    bool dominates(int a, int b) const {
        if (!reachable(a) || !reachable(b)) return false;
        while (b != a && b != 0) b = idom_[static_cast<size_t>(b)];
        return b == a;
    }

private:
    int intersect(int a, int b) const {
        while (a != b) {
            while (order_[static_cast<size_t>(a)] < order_[static_cast<size_t>(b)]) a = idom_[static_cast<size_t>(a)];
            while (order_[static_cast<size_t>(b)] < order_[static_cast<size_t>(a)]) b = idom_[static_cast<size_t>(b)];
        }
        return a;
    }

    std::vector<int> idom_;
    std::vector<int> order_;  // postorder numbers
};

struct Loop {
    int header;
    std::set<int> body;  // the header included
};

std::vector<Loop> findLoops(const Function& f) {
    Dominators dom(f);
    std::map<int, std::set<int>> bodies;
    for (size_t t = 0; t < f.blocks.size(); ++t) {
        for (int h : f.blocks[t].successors) {
            if (!dom.dominates(h, static_cast<int>(t))) continue;
            std::set<int>& body = bodies[h];
            body.insert(h);
            std::vector<int> work = {static_cast<int>(t)};
            while (!work.empty()) {
                int b = work.back();
                work.pop_back();
                if (!body.insert(b).second) continue;
                for (int p : f.blocks[static_cast<size_t>(b)].predecessors)
                    if (dom.reachable(p)) work.push_back(p);
            }
        }
    }
    std::vector<Loop> loops;
    for (auto& [header, body] : bodies) loops.push_back({header, std::move(body)});
    // Inner loops first, so that what leaves an inner loop may leave the outer one too.
    std::sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) { return a.body.size() < b.body.size(); });
    return loops;
}

bool isModuleWord(const std::string& symbol) {
    return symbol.size() > 2 && symbol[0] == '_' && (symbol[1] == 'v' || symbol[1] == 'a');
}

class Hoisting {
public:
    Hoisting(Function& f, const ProgramFacts& facts, const Symbols& symbols)
        : f_(f), facts_(facts), symbols_(symbols), renamed_(f.vregs.size(), none) {}

    void run() {
        definitions_.assign(f_.vregs.size(), 0);
        for (const Block& b : f_.blocks)
            for (const Inst& i : b.insts)
                if (i.dst != none) ++definitions_[static_cast<size_t>(i.dst)];
        std::vector<Loop> loops = findLoops(f_);
        for (size_t l = 0; l < loops.size(); ++l) {
            int preheader = hoist(loops[l]);
            if (preheader == none) continue;
            // A new preheader lies inside every loop around this one.
            for (size_t outer = l + 1; outer < loops.size(); ++outer)
                if (loops[outer].body.count(loops[l].header) && loops[outer].header != loops[l].header)
                    loops[outer].body.insert(preheader);
        }
        for (Block& b : f_.blocks)
            for (Inst& i : b.insts) forEachUse(i, [&](int& v) { v = renamed(v); });
        f_.linkBlocks();
    }

private:
    int renamed(int v) const {
        while (renamed_[static_cast<size_t>(v)] != none) v = renamed_[static_cast<size_t>(v)];
        return v;
    }

    // The symbols the loop may change.
    std::set<std::string> stores(const Loop& loop) const {
        std::set<std::string> changed;
        for (int b : loop.body) {
            for (const Inst& i : f_.blocks[static_cast<size_t>(b)].insts) {
                if ((i.op == Op::Store || i.op == Op::Lea) && i.mem.kind == Address::Symbol)
                    changed.insert(symbols_.name(i.mem.base));
                if (i.op != Op::Call) continue;
                for (const Operand& arg : i.args)
                    if (arg.kind == Operand::Symbol) changed.insert(symbols_.name(arg.value));
                const Callee& callee = f_.callees[static_cast<size_t>(i.target)];
                if (!callee.function) continue;
                auto found = facts_.stores.find(callee.function);
                if (found != facts_.stores.end()) changed.insert(found->second.begin(), found->second.end());
            }
        }
        return changed;
    }

    // Returns the preheader the loads went to, or none.
    int hoist(const Loop& loop) {
        std::set<std::string> changed = stores(loop);
        struct Word {
            int symbol;
            int32_t disp;
            Cls cls;
            bool operator<(const Word& o) const { return std::tie(symbol, disp, cls) < std::tie(o.symbol, o.disp, o.cls); }
        };
        std::map<Word, std::vector<std::pair<int, size_t>>> loads;  // the loads of each word: block, index
        for (int b : loop.body) {
            const std::vector<Inst>& insts = f_.blocks[static_cast<size_t>(b)].insts;
            for (size_t k = 0; k < insts.size(); ++k) {
                const Inst& i = insts[k];
                if (i.op != Op::Load || i.mem.kind != Address::Symbol) continue;
                const std::string& name = symbols_.name(i.mem.base);
                if (isModuleWord(name) && !changed.count(name)) loads[{i.mem.base, i.mem.disp, i.cls}].push_back({b, k});
            }
        }
        if (loads.empty()) return none;
        int preheader = preheaderOf(loop);
        if (preheader == none) return none;
        std::vector<Inst> hoisted;
        std::map<int, std::vector<size_t>> removed;
        for (auto& [word, places] : loads) {
            Inst load;
            load.op = Op::Load;
            load.cls = word.cls;
            load.mem = Address::symbol(word.symbol, word.disp);
            load.dst = f_.newVreg(word.cls);
            renamed_.push_back(none);
            definitions_.push_back(1);
            for (auto [b, k] : places) {
                Inst& old = f_.blocks[static_cast<size_t>(b)].insts[k];
                if (definitions_[static_cast<size_t>(old.dst)] == 1) {
                    // A temporary: its uses read the hoisted value instead.
                    renamed_[static_cast<size_t>(old.dst)] = load.dst;
                    removed[b].push_back(k);
                } else {
                    // A variable, set elsewhere too, takes a copy.
                    old.op = Op::Mov;
                    old.a = Operand::reg(load.dst);
                }
            }
            hoisted.push_back(load);
        }
        for (auto& [b, indices] : removed) {
            std::vector<Inst>& insts = f_.blocks[static_cast<size_t>(b)].insts;
            std::sort(indices.begin(), indices.end());
            for (size_t k = indices.size(); k-- > 0;) insts.erase(insts.begin() + static_cast<long>(indices[k]));
        }
        std::vector<Inst>& into = f_.blocks[static_cast<size_t>(preheader)].insts;
        into.insert(into.end() - 1, hoisted.begin(), hoisted.end());  // before its jump
        return preheader;
    }

    // The block through which every entry into the loop passes, made when there is none.
    int preheaderOf(const Loop& loop) {
        Block& header = f_.blocks[static_cast<size_t>(loop.header)];
        std::vector<int> outside;
        for (int p : header.predecessors)
            if (!loop.body.count(p)) outside.push_back(p);
        if (outside.empty()) return none;
        for (int p : outside) {
            Op last = f_.blocks[static_cast<size_t>(p)].insts.back().op;
            if (last == Op::GosubRet) return none;  // a return from a Gosub cannot be sent elsewhere
        }
        if (outside.size() == 1 && f_.blocks[static_cast<size_t>(outside[0])].insts.back().op == Op::Jump)
            return outside[0];
        int depth = header.loopDepth > 0 ? header.loopDepth - 1 : 0;
        f_.blocks.emplace_back();
        int preheader = static_cast<int>(f_.blocks.size() - 1);
        Block& made = f_.blocks.back();
        made.loopDepth = depth;
        Inst jump;
        jump.op = Op::Jump;
        jump.target = loop.header;
        made.insts.push_back(jump);
        for (int p : outside) {
            Inst& last = f_.blocks[static_cast<size_t>(p)].insts.back();
            if (last.target == loop.header) last.target = preheader;
            if ((last.op == Op::Branch || last.op == Op::FBranch) && last.other == loop.header) last.other = preheader;
        }
        f_.layout.insert(std::find(f_.layout.begin(), f_.layout.end(), loop.header), preheader);
        f_.linkBlocks();
        return preheader;
    }

    Function& f_;
    const ProgramFacts& facts_;
    const Symbols& symbols_;
    std::vector<int> renamed_;      // loads replaced by a hoisted one
    std::vector<int> definitions_;  // how many instructions set each virtual register
};

}  // namespace

void hoistLoopInvariants(Function& f, const ProgramFacts& facts, const Symbols& symbols) {
    Hoisting(f, facts, symbols).run();
}

}  // namespace vorn::ir
