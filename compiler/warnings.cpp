// Warnings: code that compiles but is most likely a mistake. A variable that is read but given a value
// nowhere (a local nowhere in its function, a global nowhere in the program) always holds 0, 0.0, "" or
// Null: usually a misspelt name ("scroe" for "score"), or a variable of the main program that a function
// takes to be shared although it was never declared Global.
#include "compiler/ast.h"
#include "compiler/near_names.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace vorn {

namespace {

struct Use {
    bool assigned = false;
    const Node* firstRead = nullptr;
    const FunctionDecl* owner = nullptr;  // for locals
};

class UnassignedVariables {
public:
    UnassignedVariables(Program& program, Diagnostics& diagnostics) : p_(program), diagnostics_(diagnostics) {}

    void run() {
        uses_.resize(p_.variables.size());
        for (FunctionDecl& f : p_.functions) {
            current_ = &f;
            for (Variable* param : f.params) use(param).assigned = true;
            for (Node* n : *f.body) statement(n);
        }
        report();
    }

private:
    Use& use(Variable* v) {
        Use& u = uses_[v->number];
        if (v->storage != Variable::Global && !u.owner) u.owner = current_;
        return u;
    }

    static bool watched(const Variable* v) { return v && !v->hidden && !v->vector; }

    void assign(Node* target) {
        if (target->kind == NodeKind::Name && watched(target->var)) use(target->var).assigned = true;
    }

    void statement(Node* n) {
        if (!n) return;
        switch (n->kind) {
        case NodeKind::Function:  // walked as functions of their own
        case NodeKind::TypeDef:
        case NodeKind::Const:     // folded to literals; nothing in them is a variable
        case NodeKind::Data:
        case NodeKind::Label: return;
        case NodeKind::Assign:
            if (n->lhs->kind == NodeKind::Name) assign(n->lhs);
            else expression(n->lhs);
            expression(n->rhs);
            return;
        case NodeKind::For:
            assign(n->lhs);
            expression(n->rhs);
            for (Node* a : n->args) expression(a);
            block(n->body());
            return;
        case NodeKind::ForEach:
            assign(n->lhs);
            block(n->body());
            return;
        case NodeKind::Read:  // each target became an assignment of the value read
            block(n->args);
            return;
        case NodeKind::Dim:
            for (Node* item : n->args)
                for (Node* bound : item->args) expression(bound);
            return;
        case NodeKind::Decl:
            for (Node* item : n->args) {
                if (item->rhs) {
                    if (item->var) assign(item);
                    expression(item->rhs);
                }
            }
            return;
        default: break;
        }
        expression(n->lhs);
        expression(n->rhs);
        for (Node* a : n->args) expression(a);
        for (Branch& b : n->branches()) {
            expression(b.cond);
            block(b.body);
        }
        for (CaseClause& c : n->cases()) {
            for (Node* v : c.values) expression(v);
            block(c.body);
        }
        block(n->body());
        block(n->elseBody());
    }

    void block(NodeList body) {
        for (Node* n : body) statement(n);
    }

    void expression(Node* n) {
        if (!n) return;
        if (n->kind == NodeKind::Name) {
            if (watched(n->var)) {
                Use& u = use(n->var);
                if (!u.firstRead) u.firstRead = n;
            }
            return;
        }
        expression(n->lhs);
        expression(n->rhs);
        for (Node* a : n->args) expression(a);
    }

    static std::string defaultText(const Type& type) {
        switch (type.kind) {
        case Kind::Float: return "0.0";
        case Kind::String: return "\"\"";
        case Kind::Object: return "Null";
        default: return "0";
        }
    }

    // The assigned variables a reader of this function could have meant, and the constants.
    std::vector<std::string> namesInReach(const FunctionDecl* owner) const {
        std::vector<std::string> names;
        for (const Variable& v : p_.variables) {
            const Use& u = uses_[v.number];
            if (u.assigned && (v.storage == Variable::Global || u.owner == owner)) names.push_back(v.spelling());
        }
        for (const ConstDecl& c : p_.consts) names.push_back(c.spelling);
        std::sort(names.begin(), names.end());
        return names;
    }

    // A variable of the same name given a value in another function: the reader probably took it for a
    // global.
    // The first such variable in memory order, so that the message does not depend on the table's order.
    const FunctionDecl* assignedElsewhere(const Variable* v, const FunctionDecl* owner) const {
        const Variable* first = nullptr;
        const FunctionDecl* found = nullptr;
        for (const Variable& other : p_.variables) {
            const Use& u = uses_[other.number];
            if (&other != v && other.name == v->name && u.assigned && u.owner && u.owner != owner &&
                (!first || std::less<const Variable*>()(&other, first))) {
                first = &other;
                found = u.owner;
            }
        }
        return found;
    }

    // In the order the variables were made: a fixed order, so that the cap on warnings keeps the same ones
    // on every run.
    void report() {
        for (const Variable& variable : p_.variables) {
            const Variable* v = &variable;
            const Use& u = uses_[v->number];
            if (u.assigned || !u.firstRead) continue;
            std::string message = "'" + u.firstRead->spelling() + "' is read but never given a value, so it is always " +
                                  defaultText(v->type);
            const FunctionDecl* other = v->storage == Variable::Global ? nullptr : assignedElsewhere(v, u.owner);
            if (other) {
                std::string where = other->isMain ? "the main program" : "function '" + other->spelling + "'";
                message += "; the '" + v->spelling() + "' of " + where + " is another variable: declare it with Global to share it";
            } else {
                message += didYouMean(nearNames(v->spelling(), namesInReach(u.owner)));
            }
            diagnostics_.warning(u.firstRead->loc, message);
        }
    }

    Program& p_;
    Diagnostics& diagnostics_;
    const FunctionDecl* current_ = nullptr;
    std::vector<Use> uses_;  // by variable number; a variable never used has no owner, read or value
};

}  // namespace

void warnProgram(Program& program, Diagnostics& diagnostics) { UnassignedVariables(program, diagnostics).run(); }

}  // namespace vorn
