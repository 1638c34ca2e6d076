// Inlining (release builds): a call of a small function is replaced by a copy of the function's optimised
// body, its parameters set from the arguments and each Return a move of the result and a jump past the
// copy, after which the caller's line is in effect again. A function that calls itself takes one copy of
// itself at each of its own calls (whose calls stay calls), and is taken by no other function: its calls
// from inside a copy would return into the other function and be reported as made there.
//
// The copied body runs in the caller's frame, so a runtime error inside it could not name the callee in the
// chain of calls. Only bodies that cannot fail are taken: arithmetic on numbers, loads and stores of
// globals, branches, and calls of the function itself; no division left (a divisor of 0 faults), no element
// or field access, no command or runtime operation. A stack overflow in a recursion that takes a copy of
// itself is reported with fewer calls in its chain, each naming the same function and line as before.
#include <algorithm>

#include "compiler/optimize.h"

namespace vorn::ir {

namespace {

// The most instructions of a body that calls may take in place, and how many a function may grow by
// beyond twice its size.
constexpr size_t largestBody = 64;
constexpr size_t growth = 4 * largestBody;

bool callsOnlyItself(const Function& g, const Inst& i) {
    const Callee& callee = g.callees[static_cast<size_t>(i.target)];
    return callee.function == g.decl;
}

bool paramSlot(const Function& g, const Address& at) {
    return at.kind == Address::Frame && at.disp == 0 && g.slots[static_cast<size_t>(at.base)].param != none;
}

// Whether an instruction of g can neither fail nor depend on g's own frame beyond its parameters.
bool safeInPlace(const Function& g, const Inst& i) {
    switch (i.op) {
    case Op::Lea: return false;  // an address in g's own frame
    case Op::Line:
    case Op::Jump:
    case Op::Branch:
    case Op::FBranch:
    case Op::Ret: break;
    case Op::Load: return i.mem.kind == Address::Symbol || paramSlot(g, i.mem);
    case Op::Store: return i.mem.kind == Address::Symbol && i.a.kind != Operand::Frame && i.a.kind != Operand::Symbol;
    case Op::Call: return callsOnlyItself(g, i);
    default:
        if (!pure(i)) return false;
    }
    for (const Operand* o : {&i.a, &i.b})
        if (o->kind == Operand::Frame || o->kind == Operand::Symbol) return false;
    return true;
}

// The instructions that make code (the marks of lines make none).
size_t instructionCount(const Function& f) {
    size_t n = 0;
    for (int b : f.layout)
        for (const Inst& i : f.blocks[static_cast<size_t>(b)].insts) n += i.op != Op::Line;
    return n;
}

bool recursive(const Function& g) {
    for (int b : g.layout)
        for (const Inst& i : g.blocks[static_cast<size_t>(b)].insts)
            if (i.op == Op::Call) return true;  // safeInPlace allows only calls of itself
    return false;
}

// Copies g's body into f in place of the call, which has been taken out of its block; the copy's blocks
// are appended to layout and every Return jumps to cont.
int splice(Function& f, const Function& g, const Inst& call, int cont, int loopDepth, std::vector<int>& layout) {
    std::vector<int> vregs(g.vregs.size());
    for (size_t v = 0; v < g.vregs.size(); ++v) vregs[v] = f.newVreg(g.vregs[v]);
    std::vector<int> blocks(g.blocks.size(), none);
    for (int b : g.layout) {
        blocks[static_cast<size_t>(b)] = static_cast<int>(f.blocks.size());
        f.blocks.emplace_back();
    }
    std::vector<int> callees(g.callees.size(), none);
    for (size_t c = 0; c < g.callees.size(); ++c) {
        const Callee& callee = g.callees[c];
        auto same = std::find_if(f.callees.begin(), f.callees.end(), [&](const Callee& other) {
            return other.function == callee.function && other.symbol == callee.symbol;
        });
        callees[c] = static_cast<int>(same - f.callees.begin());
        if (same == f.callees.end()) f.callees.push_back(callee);
    }
    auto argumentFor = [&](int slot) {
        int param = g.slots[static_cast<size_t>(slot)].param;
        for (size_t k = 0; k < g.decl->params.size(); ++k)
            if (g.decl->params[k]->offset == param) return call.args[k];
        return Operand::imm(0);
    };
    for (int b : g.layout) {
        Block& copy = f.blocks[static_cast<size_t>(blocks[static_cast<size_t>(b)])];
        const Block& from = g.blocks[static_cast<size_t>(b)];
        copy.loopDepth = from.loopDepth + loopDepth;
        for (Inst i : from.insts) {
            forEachUse(i, [&](int& v) { v = vregs[static_cast<size_t>(v)]; });
            if (i.dst != none) i.dst = vregs[static_cast<size_t>(i.dst)];
            switch (i.op) {
            case Op::Load:
                if (i.mem.kind == Address::Frame) {
                    // A parameter: the argument itself.
                    i.op = Op::Mov;
                    i.a = argumentFor(i.mem.base);
                    i.mem = {};
                }
                break;
            case Op::Call: i.target = callees[static_cast<size_t>(i.target)]; break;
            case Op::Line:
                f.lines.push_back(g.lines[static_cast<size_t>(i.target)]);
                i.target = static_cast<int>(f.lines.size() - 1);
                break;
            case Op::Branch:
            case Op::FBranch: i.other = blocks[static_cast<size_t>(i.other)]; [[fallthrough]];
            case Op::Jump: i.target = blocks[static_cast<size_t>(i.target)]; break;
            case Op::Ret:
                if (call.dst != none) {
                    Inst result;
                    result.op = Op::Mov;
                    result.cls = call.cls;
                    result.dst = call.dst;
                    result.a = i.a;
                    copy.insts.push_back(result);
                }
                i = Inst();
                i.op = Op::Jump;
                i.target = cont;
                break;
            default: break;
            }
            copy.insts.push_back(std::move(i));
        }
        layout.push_back(blocks[static_cast<size_t>(b)]);
    }
    return blocks[0];
}

// The function whose body a call may take in place of calling it, or null.
const Function* bodyFor(const Function& f, const InlineBodies& bodies, const Inst& i) {
    if (i.op != Op::Call) return nullptr;
    const FunctionDecl* callee = f.callees[static_cast<size_t>(i.target)].function;
    return callee && takesBody(bodies, f.decl, callee) ? &bodies.at(callee) : nullptr;
}

// Every call present now that may take a body does, while f stays within limit (a recursion's copy of
// itself keeps its own calls: one level).
bool inlineOnce(Function& f, const InlineBodies& bodies, size_t limit) {
    bool changed = false;
    size_t size = instructionCount(f);
    std::vector<int> layout;
    int line = none;  // the caller's line in effect, in code order
    for (int b : f.layout) {
        int current = b;
        layout.push_back(current);
        for (size_t k = 0; k < f.blocks[static_cast<size_t>(current)].insts.size();) {
            Block& block = f.blocks[static_cast<size_t>(current)];
            if (block.insts[k].op == Op::Line) line = block.insts[k].target;
            const Function* g = bodyFor(f, bodies, block.insts[k]);
            if (!g || size + instructionCount(*g) > limit) {
                ++k;
                continue;
            }
            // The block ends in a jump to the copy; what followed the call goes on in cont, after the copy,
            // from the caller's line again.
            Inst call = std::move(block.insts[k]);
            int depth = block.loopDepth;
            Block cont;
            cont.loopDepth = depth;
            if (line != none) {
                cont.insts.emplace_back();
                cont.insts.back().op = Op::Line;
                cont.insts.back().target = line;
            }
            cont.insts.insert(cont.insts.end(), std::make_move_iterator(block.insts.begin() + static_cast<long>(k) + 1),
                              std::make_move_iterator(block.insts.end()));
            block.insts.resize(k);
            int next = static_cast<int>(f.blocks.size());
            f.blocks.push_back(std::move(cont));
            Inst enter;
            enter.op = Op::Jump;
            enter.target = splice(f, *g, call, next, depth, layout);
            f.blocks[static_cast<size_t>(current)].insts.push_back(enter);
            layout.push_back(next);
            current = next;
            k = 0;
            size += instructionCount(*g) + 2;
            changed = true;
        }
    }
    f.layout = std::move(layout);
    return changed;
}

}  // namespace

bool mayInline(const Function& g) {
    if (g.decl->isMain || !g.labels.empty() || instructionCount(g) > largestBody) return false;
    for (int b : g.layout)
        for (const Inst& i : g.blocks[static_cast<size_t>(b)].insts)
            if (!safeInPlace(g, i)) return false;
    return true;
}

bool takesBody(const InlineBodies& bodies, const FunctionDecl* caller, const FunctionDecl* callee) {
    auto found = bodies.find(callee);
    return found != bodies.end() && (caller == callee || !recursive(found->second));
}

void inlineCalls(Function& f, const InlineBodies& bodies) {
    if (inlineOnce(f, bodies, 2 * instructionCount(f) + growth)) f.linkBlocks();
}

}  // namespace vorn::ir
