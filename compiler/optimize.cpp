// The optimiser: rewrites of the intermediate form that keep every result bit for bit.
//  - Runtime routines with an exact inline form become instructions: int Mod, Abs and Sgn, float Abs and
//    Sgn, and Sqr (a correctly rounded square root either way).
//  - A string joined with a text constant or a number's text has the piece appended without making a
//    string of it first, and a chain of joins becomes one call that appends every piece.
//  - Division and Mod by a constant become multiplications by a magic number and shifts.
//  - Array descriptors read inside a loop that cannot change them are read once before it (licm.cpp).
//  - Calls of small functions that cannot fail take the function's body in their place (inline.cpp).
//  - Instructions whose results are never used go.
#include "compiler/optimize.h"

#include <algorithm>
#include <cstdint>

#include "compiler/liveness.h"
#include "compiler/module_data.h"
#include "startup/internal_operations.h"

namespace vorn::ir {

namespace {

// Builds the instructions that replace one.
class Rewrite {
public:
    explicit Rewrite(Function& f) : f_(f) {}
    std::vector<Inst> out;

    int op(Op o, Cls cls, Operand a, Operand b = {}, int dst = none) {
        Inst i;
        i.op = o;
        i.cls = cls;
        i.a = a;
        i.b = b;
        i.dst = dst != none ? dst : f_.newVreg(cls);
        out.push_back(i);
        return i.dst;
    }
    int set(Op o, Cond c, Operand a, Operand b) {
        Inst i;
        i.op = o;
        i.cls = o == Op::FSet ? Cls::Float : Cls::Int;
        i.cond = c;
        i.a = a;
        i.b = b;
        i.dst = f_.newVreg(Cls::Int);
        out.push_back(i);
        return i.dst;
    }

private:
    Function& f_;
};

Operand reg(int v) { return Operand::reg(v); }
Operand imm(int32_t v) { return Operand::imm(v); }

// The inline form of a call, or false when there is none.
bool inlineCall(Function& f, const Symbols& symbols, const Inst& call, Rewrite& r) {
    const Callee& callee = f.callees[static_cast<size_t>(call.target)];
    if (callee.function || call.dst == none) return false;
    const std::string& name = symbols.name(callee.symbol);
    std::optional<RuntimeOp> operation = runtimeOpOf(name);
    const Operand& a = call.args.empty() ? Operand{} : call.args[0];
    if (operation == RuntimeOp::Mod) {
        r.op(Op::Mod, Cls::Int, a, call.args[1], call.dst);
    } else if (operation == RuntimeOp::Abs) {
        // (a Xor s) - s with s the sign: -2147483648 stays as it is, as the routine leaves it.
        int sign = r.op(Op::Sar, Cls::Int, a, imm(31));
        int flipped = r.op(Op::Xor, Cls::Int, a, reg(sign));
        r.op(Op::Sub, Cls::Int, reg(flipped), reg(sign), call.dst);
    } else if (operation == RuntimeOp::Sgn) {
        int positive = r.set(Op::Set, CondG, a, imm(0));
        int negative = r.set(Op::Set, CondL, a, imm(0));
        r.op(Op::Sub, Cls::Int, reg(positive), reg(negative), call.dst);
    } else if (operation == RuntimeOp::FAbs) {
        r.op(Op::FAbs, Cls::Float, a, {}, call.dst);
    } else if (operation == RuntimeOp::FSgn) {
        // 1 above 0, 0 at either zero, -1 below 0 and for NaN: 2 * (a > 0) - (a <> 0).
        int positive = r.set(Op::FSet, CondG, a, imm(0));
        int nonzero = r.set(Op::FSet, CondNE, a, imm(0));
        int twice = r.op(Op::Add, Cls::Int, reg(positive), reg(positive));
        int sign = r.op(Op::Sub, Cls::Int, reg(twice), reg(nonzero));
        r.op(Op::IntToFloat, Cls::Float, reg(sign), {}, call.dst);
    } else if (name == "_fsqr") {
        r.op(Op::FSqrt, Cls::Float, a, {}, call.dst);
    } else {
        return false;
    }
    return true;
}

struct Magic {
    int32_t multiplier;
    int shift;
};

// The magic number and shift of signed division by d (|d| >= 2, not a power of two), after Hacker's
// Delight, figure 10-1.
Magic magicFor(int32_t d) {
    const uint32_t two31 = 0x80000000u;
    uint32_t ad = d < 0 ? 0u - static_cast<uint32_t>(d) : static_cast<uint32_t>(d);
    uint32_t t = two31 + (static_cast<uint32_t>(d) >> 31);
    uint32_t anc = t - 1 - t % ad;
    int p = 31;
    uint32_t q1 = two31 / anc, r1 = two31 - q1 * anc, q2 = two31 / ad, r2 = two31 - q2 * ad, delta;
    do {
        ++p;
        q1 *= 2, r1 *= 2;
        if (r1 >= anc) ++q1, r1 -= anc;
        q2 *= 2, r2 *= 2;
        if (r2 >= ad) ++q2, r2 -= ad;
        delta = ad - r2;
    } while (q1 < delta || (q1 == delta && r1 == 0));
    int32_t m = static_cast<int32_t>(q2 + 1);
    return {d < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(m)) : m, p - 32};
}

// n / d truncating toward zero for a constant d other than 0, 1 and -1.
int quotient(Rewrite& r, Operand n, int32_t d) {
    uint32_t ad = d < 0 ? 0u - static_cast<uint32_t>(d) : static_cast<uint32_t>(d);
    int q;
    if ((ad & (ad - 1)) == 0) {
        // A power of two: shift, after adding 2^k - 1 to a negative dividend so that it rounds toward zero.
        int k = __builtin_ctz(ad);
        int sign = r.op(Op::Sar, Cls::Int, n, imm(31));
        int bias = r.op(Op::Shr, Cls::Int, reg(sign), imm(32 - k));
        int biased = r.op(Op::Add, Cls::Int, reg(bias), n);
        q = r.op(Op::Sar, Cls::Int, reg(biased), imm(k));
        if (d < 0) q = r.op(Op::Neg, Cls::Int, reg(q));
        return q;
    }
    Magic magic = magicFor(d);
    q = r.op(Op::MulHigh, Cls::Int, n, imm(magic.multiplier));
    if (d > 0 && magic.multiplier < 0) q = r.op(Op::Add, Cls::Int, reg(q), n);
    if (d < 0 && magic.multiplier > 0) q = r.op(Op::Sub, Cls::Int, reg(q), n);
    if (magic.shift) q = r.op(Op::Sar, Cls::Int, reg(q), imm(magic.shift));
    int negative = r.op(Op::Shr, Cls::Int, reg(q), imm(31));
    return r.op(Op::Add, Cls::Int, reg(q), reg(negative));
}

bool reduceDivision(const Inst& i, Rewrite& r) {
    if ((i.op != Op::Div && i.op != Op::Mod) || !i.b.isImm() || i.b.value == 0 || i.b.value == INT32_MIN) return false;
    int32_t d = i.b.value;
    if (d == 1 || d == -1) {
        if (i.op == Op::Mod) r.op(Op::Mov, Cls::Int, imm(0), {}, i.dst);
        else r.op(d == 1 ? Op::Mov : Op::Neg, Cls::Int, i.a, {}, i.dst);
        return true;
    }
    int q = quotient(r, i.a, d);
    if (i.op == Op::Div) {
        r.op(Op::Mov, Cls::Int, reg(q), {}, i.dst);
    } else {
        int product = r.op(Op::Mul, Cls::Int, reg(q), imm(d));
        r.op(Op::Sub, Cls::Int, i.a, reg(product), i.dst);
    }
    return true;
}

int calleeFor(Function& f, Symbols& symbols, RuntimeOp operation) {
    int s = symbols.id(internalSymbol(operation));
    for (size_t c = 0; c < f.callees.size(); ++c)
        if (f.callees[c].symbol == s && !f.callees[c].function) return static_cast<int>(c);
    f.callees.push_back({s, nullptr, false});
    return static_cast<int>(f.callees.size() - 1);
}

// The internal operation a call calls, or nullopt for a command or a function of the program.
std::optional<RuntimeOp> calleeOperation(const Function& f, const Symbols& symbols, const Inst& call) {
    const Callee& callee = f.callees[static_cast<size_t>(call.target)];
    if (callee.function) return std::nullopt;
    return runtimeOpOf(symbols.name(callee.symbol));
}

// Concat(a, piece) right after the piece was made (and used nowhere else): the piece is appended instead.
bool appendInstead(Function& f, Symbols& symbols, const std::vector<int>& uses, std::vector<Inst>& out, Inst& concat) {
    if (concat.op != Op::Call || calleeOperation(f, symbols, concat) != RuntimeOp::StrConcat || out.empty())
        return false;
    Inst& piece = out.back();
    const Operand& b = concat.args[1];
    if (piece.op != Op::Call || !b.isReg() || piece.dst != b.value || uses[static_cast<size_t>(b.value)] != 1) return false;
    std::optional<RuntimeOp> made = calleeOperation(f, symbols, piece);
    std::optional<RuntimeOp> append = made == RuntimeOp::StrConst       ? RuntimeOp::StrAppendText
                                      : made == RuntimeOp::StrFromInt   ? RuntimeOp::StrAppendInt
                                      : made == RuntimeOp::StrFromFloat ? RuntimeOp::StrAppendFloat
                                                                        : std::optional<RuntimeOp>();
    if (!append) return false;
    concat.target = calleeFor(f, symbols, *append);
    concat.args[1] = piece.args[0];
    out.back() = std::move(concat);
    return true;
}

// The pieces a chain of appends adds, in order: a letter for each (see _vnStrAppendPieces) and its argument.
struct Pieces {
    std::string kinds;
    std::vector<Operand> args;
};

bool pieceOf(std::optional<RuntimeOp> callee, char& kind) {
    kind = callee == RuntimeOp::StrAppendText    ? 'T'
           : callee == RuntimeOp::StrAppendInt   ? 'I'
           : callee == RuntimeOp::StrAppendFloat ? 'F'
           : callee == RuntimeOp::StrConcat      ? 'S'
                                                 : 0;
    return kind != 0;
}

// Appends to a string that the append before made (and nothing else uses) join that append: one call adds
// every piece. The pieces are computed first, then appended; nothing but the chain sees the string
// between, so the order is the same to the program.
void mergeAppends(Function& f, Symbols& symbols, ModuleData& data, const std::vector<int>& uses, std::vector<Inst>& insts) {
    std::map<int, size_t> chainEnds;  // a chain's result and the index of its last call
    std::map<size_t, Pieces> chains;  // by the index of the call that carries them
    std::vector<bool> joined(insts.size());  // calls whose pieces a later call took
    for (size_t k = 0; k < insts.size(); ++k) {
        Inst& i = insts[k];
        char kind;
        if (i.op != Op::Call || i.dst == none || !pieceOf(calleeOperation(f, symbols, i), kind)) continue;
        Pieces pieces{std::string(1, kind), {i.args[1]}};
        const Operand& a = i.args[0];
        auto before = a.isReg() && uses[static_cast<size_t>(a.value)] == 1 ? chainEnds.find(a.value) : chainEnds.end();
        if (before != chainEnds.end()) {
            size_t previous = before->second;
            Pieces& earlier = chains[previous];
            pieces.kinds = earlier.kinds + pieces.kinds;
            pieces.args.insert(pieces.args.begin(), earlier.args.begin(), earlier.args.end());
            i.args[0] = insts[previous].args[0];
            joined[previous] = true;
            chains.erase(previous);
            chainEnds.erase(before);
        }
        chains[k] = std::move(pieces);
        chainEnds[i.dst] = k;
    }
    for (auto& [k, pieces] : chains) {
        if (pieces.kinds.size() < 2) continue;
        Inst& call = insts[k];
        call.target = calleeFor(f, symbols, RuntimeOp::StrAppendPieces);
        Operand a = call.args[0];
        call.args = {a, Operand::symbol(symbols.id(data.text(pieces.kinds)))};
        call.args.insert(call.args.end(), pieces.args.begin(), pieces.args.end());
    }
    size_t kept = 0;
    for (size_t k = 0; k < insts.size(); ++k) {
        if (joined[k]) continue;
        if (kept != k) insts[kept] = std::move(insts[k]);
        ++kept;
    }
    insts.resize(kept);
}

void rewriteInstructions(Function& f, Symbols& symbols, ModuleData& data) {
    std::vector<int> uses(f.vregs.size());
    for (const Block& b : f.blocks)
        for (const Inst& i : b.insts) forEachUse(i, [&](int v) { ++uses[static_cast<size_t>(v)]; });
    for (Block& b : f.blocks) {
        std::vector<Inst> insts;
        insts.reserve(b.insts.size());
        for (Inst& i : b.insts) {
            Rewrite r(f);
            if (appendInstead(f, symbols, uses, insts, i)) continue;
            if ((i.op == Op::Call && inlineCall(f, symbols, i, r)) || reduceDivision(i, r)) {
                // A reduced Mod may itself have a constant divisor.
                for (Inst& replaced : r.out) {
                    Rewrite again(f);
                    if (reduceDivision(replaced, again)) insts.insert(insts.end(), again.out.begin(), again.out.end());
                    else insts.push_back(replaced);
                }
            } else {
                insts.push_back(std::move(i));
            }
        }
        mergeAppends(f, symbols, data, uses, insts);
        b.insts = std::move(insts);
    }
}

void removeDeadCode(Function& f) {
    for (bool changed = true; changed;) {
        changed = false;
        Liveness live = computeLiveness(f);
        for (size_t b = 0; b < f.blocks.size(); ++b) {
            Bits& alive = live.out[b];
            std::vector<Inst>& insts = f.blocks[b].insts;
            std::vector<bool> dead(insts.size());
            for (size_t k = insts.size(); k-- > 0;) {
                const Inst& i = insts[k];
                if (i.dst != none && pure(i) && !alive.test(i.dst)) {
                    dead[k] = changed = true;
                    continue;
                }
                if (i.dst != none) alive.reset(i.dst);
                forEachUse(i, [&](int v) { alive.set(v); });
            }
            size_t kept = 0;
            for (size_t k = 0; k < insts.size(); ++k) {
                if (dead[k]) continue;
                if (kept != k) insts[kept] = std::move(insts[k]);
                ++kept;
            }
            insts.resize(kept);
        }
    }
}

// "t = a op b; v = t" with t made there and used nowhere else becomes "v = a op b": the copies that
// assignments, Returns of copied bodies and restarts of a summing function leave behind.
void mergeCopies(Function& f) {
    std::vector<int> uses(f.vregs.size()), defs(f.vregs.size());
    for (const Block& b : f.blocks)
        for (const Inst& i : b.insts) {
            forEachUse(i, [&](int v) { ++uses[static_cast<size_t>(v)]; });
            if (i.dst != none) ++defs[static_cast<size_t>(i.dst)];
        }
    for (Block& b : f.blocks) {
        std::vector<Inst> insts;
        insts.reserve(b.insts.size());
        for (Inst& i : b.insts) {
            int t = i.a.value;
            if (i.op == Op::Mov && i.a.isReg() && !insts.empty() && insts.back().dst == t &&
                f.vregs[static_cast<size_t>(t)] == f.vregs[static_cast<size_t>(i.dst)] &&
                uses[static_cast<size_t>(t)] == 1 && defs[static_cast<size_t>(t)] == 1) {
                insts.back().dst = i.dst;
                continue;
            }
            insts.push_back(std::move(i));
        }
        b.insts = std::move(insts);
    }
}

// A jump back to a block that holds nothing but a conditional branch (and the marks of lines, which make
// no code) becomes that branch: a loop that jumps back to its test tests at the bottom instead. (A jump
// forward, such as the one into a loop whose test is at the bottom, stays: it runs once.)
void threadBranches(Function& f) {
    std::vector<size_t> position(f.blocks.size(), SIZE_MAX);  // blocks left out count as ahead
    for (size_t p = 0; p < f.layout.size(); ++p) position[static_cast<size_t>(f.layout[p])] = p;
    auto branchOnly = [&](int b) -> const Inst* {
        const std::vector<Inst>& insts = f.blocks[static_cast<size_t>(b)].insts;
        if (insts.empty() || (insts.back().op != Op::Branch && insts.back().op != Op::FBranch)) return nullptr;
        for (size_t k = 0; k + 1 < insts.size(); ++k)
            if (insts[k].op != Op::Line) return nullptr;
        return &insts.back();
    };
    for (int b : f.layout) {
        std::vector<Inst>& insts = f.blocks[static_cast<size_t>(b)].insts;
        if (insts.empty() || insts.back().op != Op::Jump) continue;
        int target = insts.back().target;
        if (position[static_cast<size_t>(target)] > position[static_cast<size_t>(b)]) continue;
        if (const Inst* branch = branchOnly(target)) insts.back() = *branch;
    }
}

// Jumps to blocks that only jump on go straight to where those lead, and blocks nothing reaches any more
// leave the layout (a block of a source label stays: its label is a symbol of the image).
void simplifyJumps(Function& f) {
    std::vector<bool> labelled(f.blocks.size());
    for (const auto& [label, block] : f.labels) labelled[static_cast<size_t>(block)] = true;
    auto forwarded = [&](int b) {
        for (int hops = 0; hops < 64; ++hops) {
            const std::vector<Inst>& insts = f.blocks[static_cast<size_t>(b)].insts;
            if (b == 0 || insts.size() != 1 || insts[0].op != Op::Jump || insts[0].target == b) break;
            b = insts[0].target;
        }
        return b;
    };
    for (Block& b : f.blocks) {
        if (b.insts.empty()) continue;
        Inst& last = b.insts.back();
        if (last.op == Op::Jump || last.op == Op::Branch || last.op == Op::FBranch || last.op == Op::Gosub) {
            last.target = forwarded(last.target);
            if (last.op != Op::Jump) last.other = forwarded(last.other);
        }
    }
    f.linkBlocks();
    std::vector<bool> kept = labelled;  // and where a Gosub returns to, which a call reaches
    kept[0] = true;
    for (const Block& b : f.blocks)
        if (!b.insts.empty() && b.insts.back().op == Op::Gosub) kept[static_cast<size_t>(b.insts.back().other)] = true;
    std::vector<int> layout;
    for (int b : f.layout)
        if (kept[static_cast<size_t>(b)] || !f.blocks[static_cast<size_t>(b)].predecessors.empty()) layout.push_back(b);
    f.layout = std::move(layout);
}

}  // namespace

// Instructions with no effect but their result. Loads stay (a load through a bad pointer ends the run), as
// do division and Mod (by zero they fault).
bool pure(const Inst& i) {
    switch (i.op) {
    case Op::Mov:
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Shl:
    case Op::Shr:
    case Op::Sar:
    case Op::MulHigh:
    case Op::Neg:
    case Op::Not:
    case Op::Set:
    case Op::FSet:
    case Op::FAdd:
    case Op::FSub:
    case Op::FMul:
    case Op::FDiv:
    case Op::FNeg:
    case Op::FAbs:
    case Op::FSqrt:
    case Op::IntToFloat:
    case Op::FloatToInt:
    case Op::Lea: return true;
    default: return false;
    }
}

void optimize(Function& f, const ProgramFacts& facts, Symbols& symbols, ModuleData& data, const InlineBodies* bodies) {
    if (bodies) inlineCalls(f, *bodies);
    rewriteInstructions(f, symbols, data);
    hoistLoopInvariants(f, facts, symbols);
    mergeCopies(f);
    removeDeadCode(f);
    threadBranches(f);
    simplifyJumps(f);
}

}  // namespace vorn::ir
