// Statements and expressions: every name resolved, every expression given its type, every conversion made
// an explicit node.
#include "compiler/checker.h"

#include <cctype>

#include "compiler/near_names.h"

namespace vorn {

void Checker::block(NodeList body) {
    for (Node*& n : body) {
        try {
            statement(n);
        } catch (CheckError&) {
        }
    }
}

// Dispatches on the statement kind. Nodes are passed by reference because some cases rewrite the
// statement in place; for example, each Read target becomes an Assign node.
void Checker::statement(Node*& n) {
    switch (n->kind) {
    case NodeKind::Assign: assignment(n); break;
    case NodeKind::CallStmt: callStatement(n); break;
    case NodeKind::If:
        // Each branch condition is checked inside its own try. A bad condition therefore still
        // lets its body, the later branches and the Else body be checked.
        for (Branch& b : n->branches()) {
            try {
                condition(b.cond);
            } catch (CheckError&) {
            }
            block(b.body);
        }
        block(n->elseBody());
        break;
    case NodeKind::While: {
        // The condition is checked before the loop scope opens. If it throws, the While body is
        // skipped and the error reaches the try in block.
        condition(n->lhs);
        // While this LoopScope on loops_ is alive, the body counts as inside a loop, so the Exit
        // case accepts Exit there.
        LoopScope loop(loops_);
        block(n->body());
        break;
    }
    case NodeKind::Repeat: {
        {
            LoopScope loop(loops_);
            block(n->body());
        }
        if (!n->forever) condition(n->lhs);
        break;
    }
    case NodeKind::For: forLoop(n); break;
    case NodeKind::ForEach: forEachLoop(n); break;
    case NodeKind::Exit:
        if (!loops_) error(n->loc, "'Exit' outside a loop");
        break;
    case NodeKind::Goto:
    case NodeKind::Gosub: jump(n); break;
    case NodeKind::Return: returnStatement(n); break;
    case NodeKind::End:
        // Runtime commands are keyed by their lowercased names, so "end" finds the command
        // whatever its spelling in the runtime's signature.
        n->command = command("end");
        if (!n->command) fail(n->loc, "the runtime has no 'End' command");
        break;
    case NodeKind::Select: selectStatement(n); break;
    case NodeKind::Dim:
        // Every bound of every Dim item is checked and made an int on its own. One bad bound does
        // not stop the remaining bounds from being checked.
        for (Node* item : n->args) {
            for (Node*& index : item->args) {
                try {
                    check(index);
                    coerce(index, Type::of(Kind::Int), "as an array bound");
                } catch (CheckError&) {
                }
            }
        }
        break;
    case NodeKind::Decl: declaration(n); break;
    case NodeKind::Read:
        // Each target is replaced in the statement's argument list by Assign(target, ReadValue).
        // The ReadValue node carries the target's type. Only int, float and string targets pass,
        // so an object or a vector target raises a CheckError for that target only.
        for (Node*& target : n->args) {
            try {
                Type t = assignable(target);
                Node* read = p_.newNode(NodeKind::ReadValue, target->loc);
                if (!t.is(Kind::Int) && !t.is(Kind::Float) && !t.is(Kind::String))
                    fail(target->loc, "Read needs an int, float or string variable");
                read->setType(t);
                Node* assign = p_.newNode(NodeKind::Assign, target->loc);
                assign->lhs = target;
                assign->rhs = read;
                target = assign;
            } catch (CheckError&) {
            }
        }
        break;
    case NodeKind::Restore:
        // Restore without a name leaves n->label unset. With a name, the label must exist in the
        // program's label table.
        if (!n->name.empty()) {
            auto found = p_.labelsByName.find(n->name);
            if (found == p_.labelsByName.end()) fail(n->typeLoc(), undefinedLabel(n));
            n->label = found->second;
        }
        break;
    case NodeKind::Delete:
        if (!check(n->lhs).is(Kind::Object)) fail(n->lhs->loc, "Delete needs an object");
        break;
    case NodeKind::DeleteEach: n->typeDecl = typeNamed(n->typeName(), n->typeLoc()); break;
    case NodeKind::Insert: {
        // Both sides must be objects of the same declared type. A Null left side is rejected
        // because its object type is null.
        Type a = check(n->lhs);
        Type b = check(n->rhs);
        if (!a.is(Kind::Object) || !a.object) fail(n->lhs->loc, "Insert needs an object");
        if (!b.is(Kind::Object) || !sameType(a, b))
            fail(n->rhs->loc, "Insert needs another object of type '" + a.object->spelling + "'");
        break;
    }
    // These kinds need no checking at this point, so they fall through to a plain break instead of
    // the "not a statement" failure.
    case NodeKind::Label:
    case NodeKind::Data:
    case NodeKind::Const:
    case NodeKind::Function:
    case NodeKind::TypeDef: break;
    default: fail(n->loc, "not a statement");
    }
}

// Looks the name up in p_.commands and returns a pointer to the stored Command, or nullptr when
// the runtime has none. Callers pass names already in the table's lowercase form.
const Command* Checker::command(const std::string& name) {
    auto found = p_.commands.find(name);
    return found == p_.commands.end() ? nullptr : &found->second;
}

TypeDecl* Checker::typeNamed(const std::string& name, const Location& where) {
    auto found = p_.typesByName.find(name);
    // On a miss, the message adds a suggestion built from the declared type names close to the one
    // written.
    if (found == p_.typesByName.end()) fail(where, "unknown type '" + name + "'" + didYouMean(nearNames(name, typeNames())));
    return found->second;
}

void Checker::condition(Node*& cond) {
    // The condition is typed first, then turned into an int through truth. Strings and objects get
    // a Truth node, and int conditions stay as they are.
    check(cond);
    truth(cond);
}

void Checker::assignment(Node* n) {
    // The target's type is found first so that the right side can be converted to it. When the
    // target fails, the right side is never checked.
    Type target = assignable(n->lhs);
    check(n->rhs);
    coerce(n->rhs, target, "in this assignment");
}

// Checks an assignment target; returns the type it holds.
Type Checker::assignable(Node*& target) {
    // Plain names must not be constants or vectors. Name-with-arguments must be an array, with a
    // separate message when the name is a function or a command. Vector elements and fields are
    // typed through check.
    switch (target->kind) {
    case NodeKind::Name: {
        if (p_.constsByName.count(target->name)) fail(target->loc, "cannot assign to constant '" + target->spelling() + "'");
        Variable* v = variable(target);
        if (v->vector) fail(target->loc, "'" + target->spelling() + "' is a vector: assign to its elements");
        target->var = v;
        target->setType(v->type);
        return v->type;
    }
    case NodeKind::NameArgs:
        if (!p_.arraysByName.count(target->name)) {
            if (p_.functionsByName.count(target->name) || command(target->name))
                fail(target->loc, "cannot assign to a call of '" + target->spelling() + "'");
            fail(target->loc, "'" + target->spelling() + "' is not an array (Dim it first)");
        }
        // The name is known to be an array here, so check goes through nameArgs and rewrites the
        // target into an ArrayElem node typed as the array's element.
        return check(target);
    case NodeKind::VecElem:
    case NodeKind::Field: return check(target);
    default: fail(target->loc, "cannot assign to this");
    }
}

bool Checker::fieldIsVector(const Node* field) const {
    // Needs fieldIndex, which field sets. Returns false when the object type on the left is null,
    // as it is for Null.
    const TypeDecl* t = field->lhs->type().object;
    return t && t->fields[static_cast<size_t>(field->fieldIndex)].vector;
}

void Checker::callStatement(Node* n) {
    // An array name that is not also a function has no call to make. A function with the same name
    // takes precedence and is called.
    if (p_.arraysByName.count(n->name) && !p_.functionsByName.count(n->name))
        fail(n->loc, "array '" + n->spelling() + "' used as a statement");
    call(n, false);
}

// A call of a program function or a runtime command; the program's function hides a command.
Type Checker::call(Node* n, bool needsValue) {
    // Program functions are looked up before commands, so a function hides a runtime command of
    // the same name.
    auto function = p_.functionsByName.find(n->name);
    if (function != p_.functionsByName.end()) {
        FunctionDecl* f = function->second;
        n->callFunction(f);
        // A type suffix written on the call must name the function's result type. For example, a
        // suffix '$' on a function that returns an int is rejected.
        if (n->tag && !sameType(typeOfNode(n), f->result))
            fail(n->loc, "function '" + f->spelling + "' returns " + typeName(f->result));
        std::vector<Type> params;
        for (Variable* v : f->params) params.push_back(v->type);
        // The callback supplies a default for a missing argument i. It copies the declared default
        // literal to the call's location, so each call site gets its own node.
        arguments(n, f->spelling, signatureOf(*f), params,
                  [&](size_t i) { return f->defaults[i] ? copyLiteral(f->defaults[i], n->loc) : nullptr; });
        n->setType(f->result);
        return n->type();
    }
    const Command* c = command(n->name);
    if (!c) {
        if (p_.arraysByName.count(n->name)) fail(n->loc, "array '" + n->spelling() + "' used as a statement");
        fail(n->loc, "unknown command or function '" + n->spelling() + "'" + didYouMean(nearNames(n->spelling(), callableNames())));
    }
    n->callCommand(c);
    // The command's result character picks the type: '%' gives int, '#' float and '$' string. Any
    // other character gives void.
    Type result = c->result == '%'   ? Type::of(Kind::Int)
                  : c->result == '#' ? Type::of(Kind::Float)
                  : c->result == '$' ? Type::of(Kind::String)
                                     : Type::of(Kind::Void);
    // Only calls used inside an expression need a value, so void commands are still accepted as
    // statements.
    if (needsValue && result.is(Kind::Void)) fail(n->loc, "'" + c->spelling + "' does not return a value");
    // The suffix check is skipped for void commands, so a tag on a command with no result raises
    // no error here.
    if (n->tag && !result.is(Kind::Void) && !sameType(typeOfNode(n), result))
        fail(n->loc, "'" + c->spelling + "' returns " + typeName(result));
    std::vector<Type> params;
    for (const Command::Param& param : c->params)
        params.push_back(Type::of(param.type == '#' ? Kind::Float : param.type == '$' ? Kind::String : Kind::Int));
    arguments(n, c->spelling, c->shown, params, [&](size_t i) -> Node* {
        const Command::Param& param = c->params[i];
        // Parameters without a default return nullptr, which leaves the missing argument to be
        // reported by arguments.
        if (!param.hasDefault) return nullptr;
        if (param.type == '$') {
            Node* s = p_.newNode(NodeKind::StrLit, n->loc);
            s->setType(Type::of(Kind::String));
            return s;
        }
        Node* v = p_.newNode(NodeKind::IntLit, n->loc);
        v->setType(Type::of(Kind::Int));
        // Non-string defaults are parsed in base ten into an int literal. For example, default
        // text "10" gives intValue 10.
        v->intValue = static_cast<int32_t>(std::strtol(param.defaultValue.c_str(), nullptr, 10));
        return v;
    });
    n->setType(result);
    return result;
}

// "3 arguments", "3 or 4 arguments", "3 to 5 arguments", "no arguments".
std::string Checker::argumentCount(size_t least, size_t most) {
    // The count is singular only when most is 1. For example, (1,1) gives "1 argument", (0,1)
    // gives "0 or 1 argument" and (2,3) gives "2 or 3 arguments".
    if (most == 0) return "no arguments";
    std::string count = least == most       ? std::to_string(least)
                        : most == least + 1 ? std::to_string(least) + " or " + std::to_string(most)
                                            : std::to_string(least) + " to " + std::to_string(most);
    return count + (most == 1 ? " argument" : " arguments");
}

void Checker::forLoop(Node* n) {
    // The control variable must be a scalar int or float. Start and limit are then converted to
    // its type, and n->limit gets a hidden variable of that type.
    Variable* v = variable(n->lhs);
    n->lhs->var = v;
    n->lhs->setType(v->type);
    if (!v->type.isNumber() || v->vector) fail(n->lhs->loc, "a For loop needs an int or float variable");
    check(n->rhs);
    coerce(n->rhs, v->type, "as the start of the loop");
    check(n->args[0]);
    coerce(n->args[0], v->type, "as the limit of the loop");
    n->limit = hiddenVariable(v->type, n->loc);
    Node* step = nullptr;
    if (n->args.size() > 1) {
        Node* written = n->args[1];
        // The Step must fold to an int or float literal, so a constant name or a constant
        // expression is accepted and a variable is not.
        step = constantValue(written);
        if (!step || !(step->kind == NodeKind::IntLit || step->kind == NodeKind::FloatLit))
            fail(written->loc, "the Step of a For loop must be a constant number");
        step = convertConstant(step, v->type, written->loc);
        // The zero test runs on the value already converted to the loop's type. Comparing the
        // float with != also rejects both 0.0 and -0.0.
        if ((step->kind == NodeKind::IntLit && step->intValue == 0) ||
            (step->kind == NodeKind::FloatLit && !(step->floatValue != 0)))
            fail(written->loc, "the Step of a For loop must not be zero");
        n->args[1] = step;
    } else {
        step = p_.newNode(NodeKind::IntLit, n->loc);
        step->setType(Type::of(Kind::Int));
        step->intValue = 1;
        step = convertConstant(step, v->type, n->loc);
        // With no Step written, a literal 1 converted to the loop type is appended. After
        // checking, args always holds the limit followed by the step.
        n->args = p_.list(std::vector<Node*>{n->args[0], step});
    }
    LoopScope loop(loops_);
    block(n->body());
}

void Checker::forEachLoop(Node* n) {
    n->typeDecl = typeNamed(n->typeName(), n->typeLoc());
    // An undeclared loop variable without a suffix is given the '.' tag and the loop type's
    // location, so that variable creates it as that object type.
    Variable* v = findVariable(n->lhs->name);
    if (!v) {
        if (!n->lhs->tag) {
            n->lhs->tag = '.';
            n->lhs->typeAt = n->typeAt;
        }
        v = variable(n->lhs);
    } else {
        // An existing variable only has its written suffix compared with its declaration. Its type
        // is checked against the loop type just below.
        checkTag(n->lhs, v);
    }
    // The variable must hold exactly the For Each type and must not be a vector.
    if (!sameType(v->type, Type::objectOf(n->typeDecl)) || v->vector)
        fail(n->lhs->loc, "the variable of 'For Each " + n->typeDecl->spelling + "' must be of type '" +
                              n->typeDecl->spelling + "'");
    n->lhs->var = v;
    n->lhs->setType(v->type);
    LoopScope loop(loops_);
    block(n->body());
}

void Checker::jump(Node* n) {
    auto found = p_.labelsByName.find(n->name);
    if (found == p_.labelsByName.end()) fail(n->typeLoc(), undefinedLabel(n));
    LabelDecl* label = found->second;
    // Labels of the main program have a null owner. A jump can therefore only reach labels owned
    // by the function it is written in.
    FunctionDecl* owner = current_->isMain ? nullptr : current_;
    if (label->owner != owner) fail(n->typeLoc(), "label '." + n->spelling() + "' is in another function");
    // Gosub is refused inside functions even when the label lies in the same function.
    if (n->kind == NodeKind::Gosub && !current_->isMain) fail(n->loc, "'Gosub' belongs in the main program");
    n->label = label;
}

void Checker::returnStatement(Node* n) {
    // In the main program, Return may not carry a value. Inside a function, a bare Return is
    // accepted, and a value is converted to the declared result type.
    if (current_->isMain) {
        if (n->lhs) fail(n->lhs->loc, "'Return' with a value outside a function");
        return;
    }
    if (!n->lhs) return;
    check(n->lhs);
    coerce(n->lhs, current_->result, "as the result of '" + current_->spelling + "'");
}

void Checker::selectStatement(Node* n) {
    Type t;
    try {
        // The subject is checked once and stored in a hidden variable of its type. It must be a
        // value and not an untyped Null.
        t = check(n->lhs);
        if (t.is(Kind::Void)) fail(n->lhs->loc, "Select needs a value");
        if (t.is(Kind::Object) && !t.object) fail(n->lhs->loc, "Select needs a value, not Null");
        n->limit = hiddenVariable(t, n->loc);
    } catch (CheckError&) {
        // When the subject fails, the case values are left unchecked, but every case body and the
        // Else body are still checked.
        n->limit = nullptr;
    }
    for (CaseClause& clause : n->cases()) {
        if (n->limit) {
            for (Node*& value : clause.values) {
                try {
                    // Each case value is rewritten into (hidden subject = value) and checked
                    // through binaryOp, which applies the comparison's conversions. For example,
                    // an int subject with Case 1.5 compares both sides as floats.
                    Node* selected = p_.newNode(NodeKind::Name, value->loc);
                    selected->var = n->limit;
                    selected->setType(t);
                    // The var set here makes name return at once if this node is checked again.
                    selected->name = "(select)";
                    Node* test = p_.newNode(NodeKind::Binary, value->loc);
                    test->op = Operator::Eq;
                    test->lhs = selected;
                    test->rhs = value;
                    check(test);
                    value = test;
                } catch (CheckError&) {
                }
            }
        }
        block(clause.body);
    }
    block(n->elseBody());
}

void Checker::declaration(Node* n) {
    for (Node* item : n->args) {
        try {
            // Globals already carry their Variable. Here only their initial values are checked,
            // and items without a Variable are skipped.
            if (n->isGlobal) {
                if (!item->var) continue;
                if (item->rhs) {
                    if (item->var->vector) fail(item->rhs->loc, "a vector cannot be given a value");
                    check(item->rhs);
                    coerce(item->rhs, item->var->type, "as the value of '" + item->spelling() + "'");
                }
                continue;
            }
            // Locals must not be declared twice in a function, and in the main program they must
            // not reuse a global's name.
            if (current_->scope.count(item->name))
                fail(item->loc, "'" + item->spelling() + "' is already declared in this function");
            if (current_->isMain && p_.globals.count(item->name))
                fail(item->loc, "'" + item->spelling() + "' is already a global");
            // A name that is a constant is skipped here, as is a variable whose type resolved to
            // Error. Neither gets item->var.
            if (isConstantName(item->name, item->loc)) continue;
            Variable* v = newVariable(current_, item, Variable::Local);
            if (v->type.is(Kind::Error)) continue;
            item->var = v;
            // Vector dimensions come from the first argument, and a vector local may not also be
            // given a value.
            if (!item->args.empty()) v->vector = vectorOf(item->args[0], v->type);
            if (item->rhs) {
                if (v->vector) fail(item->rhs->loc, "a vector cannot be given a value");
                check(item->rhs);
                coerce(item->rhs, v->type, "as the value of '" + item->spelling() + "'");
            }
        } catch (CheckError&) {
        }
    }
}

// Gives an expression its type; may replace the node (constants, folding).
Type Checker::check(Node*& n) {
    // check is called again on nodes it has already rewritten, such as ArrayElem, Call and Truth.
    // Those kinds keep the type they were given.
    switch (n->kind) {
    case NodeKind::IntLit: n->setType(Type::of(Kind::Int)); break;
    case NodeKind::FloatLit: n->setType(Type::of(Kind::Float)); break;
    case NodeKind::StrLit: n->setType(Type::of(Kind::String)); break;
    case NodeKind::NullLit: n->setType(Type::objectOf(nullptr)); break;
    case NodeKind::Name: name(n); break;
    case NodeKind::NameArgs: nameArgs(n); break;
    case NodeKind::ArrayElem:
    case NodeKind::Call:
    case NodeKind::ReadValue:
    case NodeKind::Truth: break;  // already checked
    case NodeKind::VecElem: vectorElement(n); break;
    case NodeKind::Field:
        field(n);
        // A vector field is refused as a plain value. vectorElement calls field directly, so
        // indexed uses are still accepted.
        if (fieldIsVector(n)) fail(n->loc, "field '" + n->spelling() + "' is a vector: use " + n->spelling() + "[index]");
        break;
    case NodeKind::Unary: unaryOp(n); break;
    case NodeKind::Binary: binaryOp(n); break;
    case NodeKind::Convert:
        // Only conversions written in the program are checked here. Convert nodes inserted by
        // coerce already have their type.
        if (n->name == "explicit") explicitConversion(n);
        break;
    case NodeKind::NewObj:
    case NodeKind::FirstObj:
    case NodeKind::LastObj:
        // Object operations cannot appear while constantOnly_ is set.
        noConstant(n);
        n->typeDecl = typeNamed(n->typeName(), n->typeLoc());
        n->setType(Type::objectOf(n->typeDecl));
        break;
    case NodeKind::AfterObj:
    case NodeKind::BeforeObj: {
        noConstant(n);
        Type t = check(n->lhs);
        if (!t.is(Kind::Object) || !t.object) fail(n->lhs->loc, "After and Before need an object");
        n->setType(t);
        break;
    }
    case NodeKind::HandleOf: {
        noConstant(n);
        Type t = check(n->lhs);
        if (!t.is(Kind::Object)) fail(n->lhs->loc, "Handle needs an object");
        n->setType(Type::of(Kind::Int));
        break;
    }
    case NodeKind::ObjectOf:
        noConstant(n);
        n->typeDecl = typeNamed(n->typeName(), n->typeLoc());
        check(n->lhs);
        coerce(n->lhs, Type::of(Kind::Int), "as a handle");
        n->setType(Type::objectOf(n->typeDecl));
        break;
    case NodeKind::AbsOf:
    case NodeKind::SgnOf: {
        // Abs and Sgn keep the operand's numeric type, and the result is folded when the operand
        // is constant.
        Type t = check(n->lhs);
        if (!t.isNumber()) fail(n->lhs->loc, std::string(n->kind == NodeKind::AbsOf ? "Abs" : "Sgn") + " needs a number");
        n->setType(t);
        fold(n);
        break;
    }
    default: fail(n->loc, "not an expression");
    }
    return n->type();
}

void Checker::noConstant(const Node* n) {
    // constantOnly_ marks checking of a constant expression, where only literals, constants and
    // operators are accepted.
    if (constantOnly_) fail(n->loc, "a constant expression is expected here");
}

void Checker::fold(Node*& n) {
    // foldConstant returns a replacement node, or nullptr when nothing can be folded. In that case
    // n is left unchanged.
    if (Node* folded = foldConstant(p_, n)) n = folded;
}

void Checker::name(Node*& n) {
    // A name with a var was built by the checker, such as the hidden Select subject, and is
    // already typed.
    if (n->var) return;  // made by the checker
    auto c = p_.constsByName.find(n->name);
    // A constant is used unless a variable of the current function's scope has the same name. A
    // '.' suffix is not compared with the constant's type.
    if (c != p_.constsByName.end() && !current_->scope.count(n->name)) {
        Node* value = constant(c->second, n->loc);
        if (n->tag && n->tag != '.' && !sameType(typeFromTag(n->tag, "", n->loc), value->type()))
            fail(n->loc, "constant '" + n->spelling() + "' is " + typeName(value->type()));
        // Each use of a constant gets its own copy of the literal at the use's location, so later
        // folding and conversion never touch the shared value.
        n = copyLiteral(value, n->loc);
        return;
    }
    // Only a name with no variable yet is tested. A function, or a command with a result
    // character, is then reported as a call missing its parentheses.
    if (!constantOnly_ && !findVariable(n->name)) {
        // Read before anything was stored in it, a name that calls something is most likely a call
        // written without its parentheses.
        const Command* c = command(n->name);
        auto f = p_.functionsByName.find(n->name);
        std::string spelling = f != p_.functionsByName.end() ? f->second->spelling : c ? c->spelling : "";
        if (f != p_.functionsByName.end() || (c && c->result))
            fail(n->loc, "'" + spelling + "' is called with parentheses: " + spelling + "()");
    }
    // Vectors cannot be read as a whole, so a vector name is refused here.
    Variable* v = variable(n);
    if (v->vector) fail(n->loc, "'" + n->spelling() + "' is a vector: use " + n->spelling() + "[index]");
    n->var = v;
    n->setType(v->type);
}

void Checker::nameArgs(Node*& n) {
    noConstant(n);
    auto array = p_.arraysByName.find(n->name);
    // In expressions, arrays are looked up before functions, whereas statements and call prefer
    // the function.
    if (array != p_.arraysByName.end()) {
        ArrayDecl* a = array->second;
        n->kind = NodeKind::ArrayElem;
        n->array = a;
        if (n->tag && !sameType(typeOfNode(n), a->element))
            fail(n->loc, "array '" + a->spelling + "' holds " + typeName(a->element));
        // The index count must equal the declared dimensions. For example, a two-dimensional array
        // used with one index gives "has 2 dimensions".
        if (static_cast<int>(n->args.size()) != a->dimensions)
            fail(n->loc, "array '" + a->spelling + "' has " + std::to_string(a->dimensions) + " dimension" +
                             (a->dimensions == 1 ? "" : "s"));
        for (Node*& index : n->args) {
            check(index);
            coerce(index, Type::of(Kind::Int), "as an index");
        }
        n->setType(a->element);
        return;
    }
    // Anything that is not an array becomes a Call that must return a value.
    n->kind = NodeKind::Call;
    call(n, true);
}

void Checker::vectorElement(Node*& n) {
    noConstant(n);
    VectorDesc* vector = nullptr;
    if (n->lhs->kind == NodeKind::Name) {
        Variable* v = variable(n->lhs);
        if (!v->vector) fail(n->lhs->loc, "'" + n->lhs->spelling() + "' is not a vector");
        n->lhs->var = v;
        vector = v->vector;
    } else if (n->lhs->kind == NodeKind::Field) {
        // field is called directly rather than through check, which would refuse the vector field
        // being indexed here.
        field(n->lhs);
        if (!fieldIsVector(n->lhs)) fail(n->lhs->loc, "field '" + n->lhs->spelling() + "' is not a vector");
        vector = n->lhs->lhs->type().object->fields[static_cast<size_t>(n->lhs->fieldIndex)].vector;
    } else {
        fail(n->loc, "only vectors can be indexed with [ ]");
    }
    // The index is converted to int. The element type comes from the vector's description.
    check(n->rhs);
    coerce(n->rhs, Type::of(Kind::Int), "as an index");
    n->vector = vector;
    n->setType(vector->element);
}

void Checker::field(Node*& n) {
    noConstant(n);
    Type t = check(n->lhs);
    // The left side must be an object of a known type. Null has no type to look fields up in.
    if (!t.is(Kind::Object) || !t.object) fail(n->lhs->loc, "'\\" + n->spelling() + "' needs an object on its left");
    const TypeDecl* decl = t.object;
    // Fields are matched by their stored name against the written name, and the position is kept
    // in fieldIndex for later lookups.
    for (size_t i = 0; i < decl->fields.size(); ++i) {
        if (decl->fields[i].name != n->name) continue;
        n->fieldIndex = static_cast<int>(i);
        n->setType(decl->fields[i].type);
        if (n->tag && !sameType(typeOfNode(n), n->type()))
            fail(n->loc, "field '" + n->spelling() + "' is " + typeName(n->type()));
        return;
    }
    std::vector<std::string> fields;
    for (const FieldDecl& f : decl->fields) fields.push_back(f.spelling);
    // On a miss, the message suggests field names close to the one written, taken from that type's
    // fields.
    fail(n->loc, "type '" + decl->spelling + "' has no field '" + n->spelling() + "'" + didYouMean(nearNames(n->spelling(), fields)));
}

void Checker::unaryOp(Node*& n) {
    Type t = check(n->lhs);
    // Not makes its operand a truth value and gives an int. Negation keeps the numeric type, and
    // '~' converts its operand to int.
    if (n->op == Operator::Not) {
        truth(n->lhs);
        n->setType(Type::of(Kind::Int));
    } else if (n->op == Operator::Neg) {
        if (!t.isNumber()) fail(n->loc, "'-' needs a number, not " + typeName(t));
        n->setType(t);
    } else {  // Operator::BitNot
        if (!t.isNumber()) fail(n->loc, "'~' needs a number, not " + typeName(t));
        coerce(n->lhs, Type::of(Kind::Int), "with '~'");
        n->setType(Type::of(Kind::Int));
    }
    fold(n);
}

void Checker::binaryOp(Node*& n) {
    Operator op = n->op;
    std::string text(operatorText(op));
    Type a = check(n->lhs);
    Type b = check(n->rhs);
    // A void operand, such as a call of a command with no result, cannot take part in any
    // operator.
    if (a.is(Kind::Void) || b.is(Kind::Void)) fail(n->loc, "an operand of '" + text + "' has no value");
    // Operators that are words are shown as programs usually write them: "Mod", "Shl".
    std::string shown = std::isalpha(static_cast<unsigned char>(text[0]))
                            ? std::string(1, static_cast<char>(std::toupper(text[0]))) + text.substr(1)
                            : text;
    if (isComparison(op)) {
        n->setType(Type::of(Kind::Int));
        // Objects compare only with objects, using '=' or '<>'. Two known types must be the same,
        // and Null matches any object type.
        if (a.is(Kind::Object) || b.is(Kind::Object)) {
            if (!a.is(Kind::Object) || !b.is(Kind::Object))
                fail(n->loc, "cannot compare " + typeName(a) + " with " + typeName(b));
            if (a.object && b.object && a.object != b.object)
                fail(n->loc, "cannot compare " + typeName(a) + " with " + typeName(b));
            if (op != Operator::Eq && op != Operator::Ne)
                fail(n->loc, "objects can only be compared with '=' and '<>'");
            return;
        }
        // Operands are compared as string if either side is a string, otherwise as float if either
        // is a float, otherwise as int. For example, 1 < 2.5 compares 1 as a float.
        Type common = a.is(Kind::String) || b.is(Kind::String) ? Type::of(Kind::String)
                      : a.is(Kind::Float) || b.is(Kind::Float) ? Type::of(Kind::Float)
                                                               : Type::of(Kind::Int);
        coerce(n->lhs, common, "in this comparison");
        coerce(n->rhs, common, "in this comparison");
        fold(n);
        return;
    }
    if (op == Operator::And || op == Operator::Or || op == Operator::Xor) {
        for (Node** side : {&n->lhs, &n->rhs}) {
            // For And, Or and Xor, strings and objects become truth values and numbers are
            // converted to int, so a float operand is converted rather than tested.
            if ((*side)->type().is(Kind::String) || (*side)->type().is(Kind::Object)) truth(*side);
            else coerce(*side, Type::of(Kind::Int), "with '" + shown + "'");
        }
        n->setType(Type::of(Kind::Int));
        fold(n);
        return;
    }
    if (op == Operator::Add && (a.is(Kind::String) || b.is(Kind::String))) {
        // When either side is a string, '+' joins text, and the final true argument also lets
        // objects be converted to text.
        coerce(n->lhs, Type::of(Kind::String), "with '+'", true);
        coerce(n->rhs, Type::of(Kind::String), "with '+'", true);
        n->setType(Type::of(Kind::String));
        fold(n);
        return;
    }
    if (!a.isNumber() || !b.isNumber())
        fail(n->loc, "'" + shown + "' cannot be used with " + typeName(a.isNumber() ? b : a));
    // Shifts convert both sides to int and always give an int.
    if (op == Operator::Shl || op == Operator::Shr || op == Operator::Sar) {
        coerce(n->lhs, Type::of(Kind::Int), "with '" + shown + "'");
        coerce(n->rhs, Type::of(Kind::Int), "with '" + shown + "'");
        n->setType(Type::of(Kind::Int));
        fold(n);
        return;
    }
    Type common =
        op == Operator::Pow || a.is(Kind::Float) || b.is(Kind::Float) ? Type::of(Kind::Float) : Type::of(Kind::Int);
    coerce(n->lhs, common, "with '" + shown + "'");
    coerce(n->rhs, common, "with '" + shown + "'");
    n->setType(common);
    // Only a right side that is already an int literal zero can be caught here. Operands were
    // folded when they were checked, so a constant that folds to zero counts.
    if (common.is(Kind::Int) && (op == Operator::Div || op == Operator::Mod) && n->rhs->kind == NodeKind::IntLit &&
        n->rhs->intValue == 0)
        fail(n->rhs->loc, "division by zero");
    fold(n);
}

void Checker::explicitConversion(Node*& n) {
    // The target type was set on the Convert node before checking. The written node is then
    // dropped, and coerce inserts its own conversion only when the types differ.
    Type target = n->type();
    Type t = check(n->lhs);
    if (t.is(Kind::Void)) fail(n->lhs->loc, "this has no value to convert");
    // An object can only become text. Getting a number from an object goes through Handle.
    if (t.is(Kind::Object) && !target.is(Kind::String))
        fail(n->lhs->loc, "an object cannot become " + typeName(target) + " (use Handle)");
    Node* operand = n->lhs;
    coerce(operand, target, "", true);
    n = operand;
}

// Makes an expression hold a value of type target, adding a conversion where the language allows one.
void Checker::coerce(Node*& n, const Type& target, const std::string& where, bool objectsToText) {
    const Type& t = n->type();
    // An Error type on either side throws without a new message, so one mistake is reported only
    // once.
    if (t.is(Kind::Error) || target.is(Kind::Error)) throw CheckError{};
    if (sameType(t, target)) return;
    if (t.is(Kind::Void)) fail(n->loc, "this has no value (used " + where + ")");
    bool allowed = false;
    if (target.is(Kind::Object)) {
        // A Null or same-type object is accepted as it is, with no Convert node added.
        allowed = t.is(Kind::Object) && (!t.object || t.object == target.object);
        if (allowed) return;
    } else if (t.is(Kind::Object)) {
        allowed = target.is(Kind::String) && objectsToText;
    } else {
        // Among non-object types, any direction except into void is allowed. For example, a string
        // assigned to an int variable gets a Convert node.
        allowed = !target.is(Kind::Void);
    }
    if (!allowed) fail(n->loc, "cannot use " + typeName(t) + " " + where + ", which needs " + typeName(target));
    Node* c = p_.newNode(NodeKind::Convert, n->loc);
    c->lhs = n;
    c->setType(target);
    n = c;
    // Folding turns a conversion of a literal into a literal of the target type when foldConstant
    // can evaluate it.
    fold(n);
}

// Makes an expression an int that is non-zero when it counts as true.
void Checker::truth(Node*& n) {
    const Type& t = n->type();
    // Ints are used as truth values directly. Any other valued type is wrapped in a Truth node,
    // which is folded when its operand is constant.
    if (t.is(Kind::Int)) return;
    if (t.is(Kind::Void)) fail(n->loc, "this has no value to test");
    Node* c = p_.newNode(NodeKind::Truth, n->loc);
    c->lhs = n;
    c->setType(Type::of(Kind::Int));
    n = c;
    fold(n);
}

}  // namespace vorn
