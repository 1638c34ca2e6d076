// What each function may store into, from the checked tree: the globals it assigns and the arrays it
// dimensions, with everything the functions it calls may store into, until nothing more is added.
#include "compiler/module_data.h"
#include "compiler/optimize.h"

namespace vorn::ir {

namespace {

// One function's own facts: the global and array keys its body stores into directly, and the
// functions it calls directly.
struct Direct {
    std::set<std::string> stores;
    std::set<const FunctionDecl*> calls;
};

// Only a plain name bound to a global counts as a store, so locals, fields and array elements are
// not recorded. A null target is ignored.
void storesTo(const Node* target, Direct& d) {
    if (target && target->kind == NodeKind::Name && target->var && target->var->storage == Variable::Global)
        d.stores.insert(ModuleData::global(target->var));
}

void walk(const Node* n, Direct& d);

void walk(const NodeList& nodes, Direct& d) {
    for (const Node* n : nodes) walk(n, d);
}

void walk(const Node* n, Direct& d) {
    if (!n) return;
    switch (n->kind) {
    case NodeKind::Assign:
    case NodeKind::For:
    // For and For Each store into their loop variable, which is held in lhs.
    case NodeKind::ForEach: storesTo(n->lhs, d); break;
    case NodeKind::Decl:
        for (const Node* item : n->args) storesTo(item, d);
        break;
    case NodeKind::Dim:
        for (const Node* item : n->args)
            if (item->array) d.stores.insert(ModuleData::array(item->array));
        break;
    case NodeKind::Call:
    case NodeKind::CallStmt:
        // A call with no resolved callee adds nothing.
        if (n->calledFunction()) d.calls.insert(n->calledFunction());
        break;
    case NodeKind::Function:
    // Returning here skips the children, so a nested function's or type's body is never counted as
    // this function's.
    case NodeKind::TypeDef: return;  // functions are walked on their own
    default: break;
    }
    walk(n->lhs, d);
    walk(n->rhs, d);
    walk(n->args, d);
    walk(n->body(), d);
    walk(n->elseBody(), d);
    for (const Branch& b : n->branches()) {
        walk(b.cond, d);
        walk(b.body, d);
    }
    for (const CaseClause& c : n->cases()) {
        walk(c.values, d);
        walk(c.body, d);
    }
}

}  // namespace

ProgramFacts programFacts(const Program& program) {
    std::map<const FunctionDecl*, Direct> direct;
    // direct[&f] makes an entry for every function, even one that stores nothing, so each function
    // gets a stores entry below.
    for (const FunctionDecl& f : program.functions) walk(*f.body, direct[&f]);
    ProgramFacts facts;
    for (auto& [f, d] : direct) facts.stores[f] = d.stores;
    // This pass repeats until nothing is added, because one pass may miss stores that arrive
    // through a chain of calls. For example, if A calls B and B calls C, which stores g, then A
    // may get g only on a later pass. Recursive cycles still stop, because the sets only grow and
    // are bounded.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [f, d] : direct) {
            std::set<std::string>& all = facts.stores[f];
            size_t before = all.size();
            for (const FunctionDecl* callee : d.calls) all.insert(facts.stores[callee].begin(), facts.stores[callee].end());
            changed |= all.size() != before;
        }
    }
    return facts;
}

}  // namespace vorn::ir
