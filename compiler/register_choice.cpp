#include "compiler/register_choice.h"

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// How often each variable is used and how many calls are made, a use inside a loop counting as eight
// outside it.
struct Weights {
    std::map<const Variable*, long> uses;
    long calls = 0;
};

bool isLoop(const Node* n) {
    return n->kind == NodeKind::For || n->kind == NodeKind::While || n->kind == NodeKind::Repeat ||
           n->kind == NodeKind::ForEach;
}

// Whether the code of the node itself calls out: every string value, and every call of a function,
// command or runtime routine.
bool callsOut(const Node* n) {
    switch (n->kind) {
    case NodeKind::Call:
    case NodeKind::CallStmt:
    case NodeKind::NewObj:
    case NodeKind::ForEach:
    case NodeKind::AbsOf:
    case NodeKind::SgnOf:
    case NodeKind::Dim:
    case NodeKind::ReadValue: return true;
    case NodeKind::Binary: return n->name == "^" || n->name == "mod" || n->type.is(Kind::String);
    default: return n->type.is(Kind::String);
    }
}

void weigh(const Node* n, long weight, Weights& w) {
    if (!n) return;
    long inner = isLoop(n) ? std::min(weight * 8, 1L << 24) : weight;
    if (n->var) w.uses[n->var] += weight;
    if (callsOut(n)) w.calls += n->kind == NodeKind::ForEach ? inner : weight;  // a step of For Each is a call
    if (n->kind == NodeKind::For && n->limit) {
        w.uses[n->limit] += inner;         // compared on every pass
        w.uses[n->lhs->var] += 2 * inner;  // compared and stepped on every pass
    }
    // A loop's condition is evaluated on every pass.
    bool conditionInside = n->kind == NodeKind::While || n->kind == NodeKind::Repeat;
    weigh(n->lhs, conditionInside ? inner : weight, w);
    weigh(n->rhs, weight, w);
    weigh(n->extra, weight, w);
    for (const Node* child : n->args) weigh(child, weight, w);
    for (const Node* child : n->body) weigh(child, inner, w);
    for (const Node* child : n->elseBody) weigh(child, weight, w);
    for (const Branch& b : n->branches) {
        weigh(b.cond, weight, w);
        for (const Node* child : b.body) weigh(child, weight, w);
    }
    for (const CaseClause& c : n->cases) {
        for (const Node* child : c.values) weigh(child, weight, w);
        for (const Node* child : c.body) weigh(child, weight, w);
    }
}

// The candidates that pass, most used first.
template <class Accept>
std::vector<const Variable*> ranked(const FunctionDecl& f, const Weights& w, Accept accept) {
    std::vector<std::pair<long, const Variable*>> list;
    for (const Variable* v : f.locals) {
        auto found = w.uses.find(v);
        long uses = found == w.uses.end() ? 0 : found->second;
        if (v->storage == Variable::Local && !v->vector && accept(v, uses)) list.push_back({uses, v});
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const Variable*> out;
    for (const auto& entry : list) out.push_back(entry.second);
    return out;
}

}  // namespace

RegisterChoice chooseRegisters(const FunctionDecl& f, bool withFloatRegisters) {
    Weights w;
    for (const Node* n : *f.body) weigh(n, 1, w);
    RegisterChoice choice;
    const Reg preserved[] = {EBX, ESI, EDI};
    std::vector<const Variable*> ints = ranked(f, w, [](const Variable* v, long uses) {
        return v->type.is(Kind::Int) && uses > 1;
    });
    for (size_t i = 0; i < ints.size() && i < 3; ++i) choice.ints[ints[i]] = preserved[i];
    if (!withFloatRegisters) return choice;
    // A float register costs a store and a load at every call: worth it only where calls are rare.
    std::vector<const Variable*> floats = ranked(f, w, [&](const Variable* v, long uses) {
        return v->type.is(Kind::Float) && uses > 2 * w.calls + 1;
    });
    for (size_t i = 0; i < floats.size() && i < 6; ++i) choice.floats[floats[i]] = static_cast<Xmm>(2 + i);
    return choice;
}

}  // namespace vorn
