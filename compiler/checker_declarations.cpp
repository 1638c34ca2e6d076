// What a program declares: its types, functions, arrays, globals, labels and data, constants (evaluated
// once, on first use), and its variables.
#include "compiler/checker.h"

#include "compiler/near_names.h"

namespace vorn {

// A variable may not take the name of a constant.
bool Checker::isConstantName(const std::string& name, const Location& where) {
    // Reports the clash but does not throw, so each caller decides whether to skip the name or
    // keep it and go on checking.
    if (p_.constsByName.count(name)) {
        error(where, "'" + name + "' is already a constant");
        return true;
    }
    return false;
}

void Checker::declareTopLevel() {
    // Only top-level type and function definitions are declared here, before collect runs, so
    // later phases can find any of them regardless of order. A duplicate is reported and skipped,
    // so the first definition keeps the name.
    for (Node* n : p_.topLevel) {
        if (n->kind == NodeKind::TypeDef) {
            if (p_.typesByName.count(n->name)) {
                error(n->loc, "type '" + n->spelling() + "' is already defined");
                continue;
            }
            p_.types.push_back(TypeDecl{n->name, n->spelling(), {}, n->loc, static_cast<int>(p_.types.size()), n});
            p_.typesByName[n->name] = &p_.types.back();
        } else if (n->kind == NodeKind::Function) {
            if (p_.functionsByName.count(n->name)) {
                error(n->loc, "function '" + n->spelling() + "' is already defined");
                continue;
            }
            // A duplicate function never reaches here, so its node keeps a null func; collect and
            // resolveFunctionSignatures both skip such nodes, leaving its body and parameters
            // unchecked.
            p_.functions.push_back(FunctionDecl{});
            FunctionDecl* f = &p_.functions.back();
            f->name = n->name;
            f->spelling = n->spelling();
            f->body = &p_.compoundOf(n).body;
            f->loc = n->loc;
            n->func = f;
            p_.functionsByName[n->name] = f;
        }
    }
}

// Labels, data items, constants, arrays and globals, in program order, from every block.
void Checker::collect(NodeList body, FunctionDecl* owner) {
    // Recurses into every statement that has a body, so a Const, Label, Data, Dim or Global inside
    // an If, Select or loop is declared just as if it stood at the level of its block, in program
    // order.
    for (Node* n : body) {
        switch (n->kind) {
        case NodeKind::Const:
            if (p_.constsByName.count(n->name)) {
                error(n->loc, "constant '" + n->spelling() + "' is already defined");
                break;
            }
            p_.consts.push_back(ConstDecl{n->name, n->spelling(), n->tag, n->rhs, nullptr, 0, n->loc});
            p_.constsByName[n->name] = &p_.consts.back();
            break;
        case NodeKind::Label:
            if (p_.labelsByName.count(n->name)) {
                error(n->loc, "label '." + n->spelling() + "' is already defined");
                break;
            }
            // The label records how many Data items were collected before it, so it marks the next
            // item: with two items already in p_.data, the label's index is 2. Labels in the main
            // program have no owner function.
            p_.labels.push_back(LabelDecl{n->name, n->spelling(), owner->isMain ? nullptr : owner,
                                          static_cast<int>(p_.data.size()), n->loc});
            p_.labelsByName[n->name] = &p_.labels.back();
            n->label = &p_.labels.back();
            break;
        case NodeKind::Data:
            // Items are stored unchecked here; foldData later replaces each one with its folded
            // literal in the same slot, so label indexes stay valid.
            for (Node* item : n->args) p_.data.push_back(item);
            break;
        case NodeKind::Dim:
            for (Node* item : n->args) declareArray(item);
            break;
        case NodeKind::Decl:
            if (n->isGlobal) {
                // A Global inside a function is reported and its items are not declared at all.
                if (!owner->isMain) error(n->loc, "'Global' belongs in the main program, not in a function");
                else for (Node* item : n->args) declareGlobal(item);
            }
            break;
        case NodeKind::Function:
            // The owner switches to the function, so labels inside its body are tied to it rather
            // than to the main program.
            if (n->func) collect(n->body(), n->func);
            break;
        case NodeKind::If:
            for (Branch& b : n->branches()) collect(b.body, owner);
            collect(n->elseBody(), owner);
            break;
        case NodeKind::Select:
            for (CaseClause& c : n->cases()) collect(c.body, owner);
            collect(n->elseBody(), owner);
            break;
        case NodeKind::While:
        case NodeKind::Repeat:
        case NodeKind::For:
        case NodeKind::ForEach: collect(n->body(), owner); break;
        default: break;
        }
    }
}

void Checker::declareArray(Node* item) {
    // Functions are all declared before collect runs, so this catches an array named like a
    // function; resolveFunctionSignatures catches the reverse case.
    if (p_.functionsByName.count(item->name)) {
        error(item->loc, "'" + item->spelling() + "' is already a function");
        return;
    }
    auto found = p_.arraysByName.find(item->name);
    int dims = static_cast<int>(item->args.size());
    // A repeated Dim reuses the first ArrayDecl and only compares the dimension count here;
    // element types are compared later, in setArrayTypes. The element type starts as Int until
    // then.
    if (found != p_.arraysByName.end()) {
        ArrayDecl* a = found->second;
        if (a->dimensions != dims)
            error(item->loc, "array '" + item->spelling() + "' was dimensioned with " +
                                 std::to_string(a->dimensions) + " dimensions before");
        item->array = a;
        return;
    }
    p_.arrays.push_back(ArrayDecl{item->name, item->spelling(), Type::of(Kind::Int), dims, item->loc});
    p_.arraysByName[item->name] = &p_.arrays.back();
    item->array = &p_.arrays.back();
}

void Checker::declareGlobal(Node* item) {
    // A repeated name is reported and the item is not added to globalItems_, so its var stays
    // unset and resolveGlobals never types it.
    if (p_.globals.count(item->name)) {
        error(item->loc, "global '" + item->spelling() + "' is already declared");
        return;
    }
    Variable* v = p_.newVariable();
    v->name = item->name;
    v->storage = Variable::Global;
    v->loc = item->loc;
    item->var = v;
    p_.globals[item->name] = v;
    p_.globalOrder.push_back(v);
    // The type and vector size are left to resolveGlobals, which runs after types and function
    // signatures are resolved.
    globalItems_.push_back(item);
}

Type Checker::typeFromTag(char tag, const std::string& typeNameText, const Location& where) {
    // Any tag other than '#', '$' or '.', including none, gives Int. An unknown type name is
    // reported and gives the Error kind, so callers can go on without throwing.
    switch (tag) {
    case '#': return Type::of(Kind::Float);
    case '$': return Type::of(Kind::String);
    case '.': {
        auto found = p_.typesByName.find(typeNameText);
        if (found == p_.typesByName.end()) {
            error(where, "unknown type '" + typeNameText + "'" + didYouMean(nearNames(typeNameText, typeNames())));
            return Type::of(Kind::Error);
        }
        return Type::objectOf(found->second);
    }
    default: return Type::of(Kind::Int);
    }
}

VectorDesc* Checker::vectorOf(Node* sizeExpr, const Type& element) {
    // Every failure (not constant, not an integer, out of range) is reported and caught here, and
    // the size falls back to 0, so a descriptor is still made and the field or global stays
    // usable.
    int size = 0;
    try {
        Node* value = constantValue(sizeExpr);
        if (!value || value->kind != NodeKind::IntLit) fail(sizeExpr->loc, "a vector size must be an integer constant");
        size = value->intValue;
        if (size < 0 || size > 1 << 24) fail(sizeExpr->loc, "a vector size must lie between 0 and 16777216");
    } catch (CheckError&) {
        size = 0;
    }
    // The stored count is one more than the declared size: a declared size of 10 is stored as 11,
    // and a size of 0 as 1.
    p_.vectors.push_back(VectorDesc{size + 1, element, static_cast<int>(p_.vectors.size())});
    return &p_.vectors.back();
}

void Checker::resolveTypes() {
    for (TypeDecl& t : p_.types) {
        // Duplicates are found by a linear scan of the fields kept so far; a repeat is reported
        // and dropped, so the first field keeps the name.
        for (Node* item : t.definition->args) {
            bool duplicate = false;
            for (FieldDecl& f : t.fields) duplicate |= f.name == item->name;
            if (duplicate) {
                error(item->loc, "field '" + item->spelling() + "' is already defined in '" + t.spelling + "'");
                continue;
            }
            FieldDecl field{item->name, item->spelling(), typeOfNode(item), nullptr, item->loc};
            // Only the first argument is used as the vector size.
            if (!item->args.empty()) field.vector = vectorOf(item->args[0], field.type);
            t.fields.push_back(field);
        }
    }
}

void Checker::resolveFunctionSignatures() {
    for (Node* n : p_.topLevel) {
        if (n->kind != NodeKind::Function || !n->func) continue;
        FunctionDecl* f = n->func;
        f->result = typeOfNode(n);
        if (p_.arraysByName.count(f->name)) error(n->loc, "'" + f->spelling + "' is already an array");
        for (Node* param : n->args) {
            // A duplicate or constant-named parameter is skipped before anything is pushed, so
            // params, offsets and defaults stay aligned one-to-one.
            if (f->scope.count(param->name)) {
                error(param->loc, "parameter '" + param->spelling() + "' appears twice");
                continue;
            }
            if (isConstantName(param->name, param->loc)) continue;
            Variable* v = newVariable(f, param, Variable::Param);
            v->offset = static_cast<int>(f->params.size());
            f->params.push_back(v);
            Node* value = nullptr;
            // A default must fold to a literal and convert to the parameter's type. On any failure
            // the default is null, which makes the parameter required rather than wrong.
            if (param->rhs) {
                try {
                    value = constantValue(param->rhs);
                    if (!value) fail(param->rhs->loc, "a default value must be a constant");
                    value = convertConstant(value, v->type, param->rhs->loc);
                } catch (CheckError&) {
                    value = nullptr;
                }
            } else if (!f->defaults.empty() && f->defaults.back()) {
                error(param->loc, "parameter '" + param->spelling() + "' needs a default value, as the ones before it have");
            }
            f->defaults.push_back(value);
        }
    }
}

void Checker::resolveGlobals() {
    // A global named like a constant is reported but still declared and typed.
    for (Node* item : globalItems_) {
        isConstantName(item->name, item->loc);
        item->var->type = typeOfNode(item);
        if (!item->args.empty()) item->var->vector = vectorOf(item->args[0], item->var->type);
    }
    setArrayTypes(p_.topLevel);
}

void Checker::setArrayTypes(NodeList body) {
    // The first Dim of an array in program order fixes its element type. A later Dim with a tag
    // must match it, and a later Dim without a tag accepts the earlier type. Items whose array is
    // null because of a function clash are skipped.
    for (Node* n : body) {
        switch (n->kind) {
        case NodeKind::Dim:
            for (Node* item : n->args) {
                if (!item->array) continue;
                Type t = typeOfNode(item);
                if (!typedArrays_.count(item->array)) {
                    item->array->element = t;
                    typedArrays_.insert({item->array, true});
                } else if (item->tag && !sameType(item->array->element, t)) {
                    error(item->loc, "array '" + item->spelling() + "' was dimensioned as " +
                                         typeName(item->array->element) + " before");
                }
            }
            break;
        case NodeKind::Function: setArrayTypes(n->body()); break;
        case NodeKind::If:
            for (Branch& b : n->branches()) setArrayTypes(b.body);
            setArrayTypes(n->elseBody());
            break;
        case NodeKind::Select:
            for (CaseClause& c : n->cases()) setArrayTypes(c.body);
            setArrayTypes(n->elseBody());
            break;
        case NodeKind::While:
        case NodeKind::Repeat:
        case NodeKind::For:
        case NodeKind::ForEach: setArrayTypes(n->body()); break;
        default: break;
        }
    }
}

void Checker::foldData() {
    // Each failure is reported and the item becomes Int 0, so the count of items, and with it
    // every label's index, is unchanged.
    for (Node*& item : p_.data) {
        try {
            Node* value = constantValue(item);
            if (!value || value->kind == NodeKind::NullLit) fail(item->loc, "a Data item must be a constant number or string");
            item = value;
        } catch (CheckError&) {
            Node* zero = p_.newNode(NodeKind::IntLit, item->loc);
            zero->setType(Type::of(Kind::Int));
            item = zero;
        }
    }
}

bool Checker::isLiteral(const Node* n) const {
    return n->kind == NodeKind::IntLit || n->kind == NodeKind::FloatLit || n->kind == NodeKind::StrLit ||
           n->kind == NodeKind::NullLit;
}

// Checks and folds an expression that must be constant; null when it is not.
Node* Checker::constantValue(Node* expr) {
    // The flag is restored on both the normal and the throwing path, so a constant checked in the
    // middle of other work leaves the caller's mode as it was.
    bool saved = constantOnly_;
    constantOnly_ = true;
    Node* folded = nullptr;
    try {
        // Checking a local copy means the caller's expression pointer is never replaced. A
        // non-literal result returns null instead of throwing.
        Node* e = expr;
        check(e);
        if (isLiteral(e)) folded = e;
    } catch (CheckError&) {
        constantOnly_ = saved;
        throw;
    }
    constantOnly_ = saved;
    return folded;
}

Node* Checker::convertConstant(Node* value, const Type& target, const Location& where) {
    Node* e = value;
    // coerce may wrap the value in a Convert node, which foldConstant must then reduce to a
    // literal; a null result means the conversion cannot be folded.
    coerce(e, target, "as this value");
    Node* folded = foldConstant(p_, e);
    if (!folded) fail(where, "a constant of type " + typeName(value->type()) + " cannot become " + typeName(target));
    return folded;
}

Node* Checker::constant(ConstDecl* c, const Location& use) {
    // State 0 means not yet evaluated, 1 means being evaluated, and 2 means done. Reaching state 1
    // again means the constant uses itself, directly or through others.
    if (c->state == 2) return c->value;
    if (c->state == 1) fail(use, "constant '" + c->spelling + "' is defined in terms of itself");
    // Each constant evaluated on the way nests the compiler's own calls once more; the one being
    // defined may rest on maxConstantDepth others.
    if (constantDepth_ > maxConstantDepth) fail(use, "constant '" + c->spelling + "' is defined through too many other constants");
    ++constantDepth_;
    c->state = 1;
    Node* value = nullptr;
    // Any error leaves the constant as Int 0 and marks it done, so later uses get a value without
    // reporting the error again.
    try {
        value = constantValue(c->expr);
        if (!value || value->kind == NodeKind::NullLit) fail(c->expr->loc, "the value of a Const must be a constant number or string");
        // Without a tag, the constant keeps the type of its folded literal; with an object tag, no
        // conversion is tried and the declaration fails instead.
        if (c->tag && c->tag != '.') value = convertConstant(value, typeFromTag(c->tag, "", c->loc), c->loc);
        if (c->tag == '.') fail(c->loc, "a Const cannot hold an object");
    } catch (CheckError&) {
        value = p_.newNode(NodeKind::IntLit, c->loc);
        value->setType(Type::of(Kind::Int));
    }
    --constantDepth_;
    c->value = value;
    c->state = 2;
    return value;
}

Node* Checker::copyLiteral(const Node* literal, const Location& where) {
    // Each use gets its own node at the use's location, carrying the literal's type and values.
    Node* n = p_.newNode(literal->kind, where);
    n->setType(literal->type());
    n->intValue = literal->intValue;
    n->floatValue = literal->floatValue;
    n->name = literal->name;
    return n;
}

Variable* Checker::newVariable(FunctionDecl* f, Node* name, Variable::Storage storage) {
    // Parameters and locals alike go into the function's scope and its locals list, with a type
    // given by the name's tag.
    Variable* v = p_.newVariable();
    v->name = name->name;
    v->type = typeOfNode(name);
    v->storage = storage;
    v->loc = name->loc;
    f->scope[v->name] = v;
    f->locals.push_back(v);
    return v;
}

// A hidden variable is added to the current function's locals but never to a scope, so no name
// lookup can reach it.
Variable* Checker::hiddenVariable(const Type& type, const Location& where) {
    Variable* v = p_.newVariable();
    v->name = "(hidden)";
    v->type = type;
    v->hidden = true;
    v->loc = where;
    current_->locals.push_back(v);
    return v;
}

void Checker::checkTag(const Node* use, const Variable* v) {
    // An untagged use accepts any type. A tag naming an unknown type was already reported by
    // typeFromTag, so no second error is raised.
    if (!use->tag) return;
    Type t = typeFromTag(use->tag, use->typeName(), use->loc);
    if (t.is(Kind::Error) || sameType(t, v->type)) return;
    fail(use->loc, "'" + use->spelling() + "' is " + typeName(v->type) + ", not " + typeName(t));
}

Variable* Checker::findVariable(const std::string& name) {
    // The function's scope is searched first, so a local or parameter hides a global of the same
    // name.
    auto local = current_->scope.find(name);
    if (local != current_->scope.end()) return local->second;
    auto global = p_.globals.find(name);
    if (global != p_.globals.end()) return global->second;
    return nullptr;
}

// The variable a name denotes, declared as a local on first use.
Variable* Checker::variable(Node* n) {
    // Names are never constants here, so any name met while checking a Const, default, Data item
    // or vector size is rejected.
    if (constantOnly_) fail(n->loc, "'" + n->spelling() + "' is not a constant");
    Variable* v = findVariable(n->name);
    if (!v) {
        // On first use, a name's tag decides the new local's type: x$ seen first makes x a String.
        // If that type is unknown, the error was already reported and the statement's check stops.
        v = newVariable(current_, n, Variable::Local);
        if (v->type.is(Kind::Error)) throw CheckError{};
    }
    checkTag(n, v);
    return v;
}

}  // namespace vorn
