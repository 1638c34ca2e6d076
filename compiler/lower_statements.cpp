// Lowering of statements: assignments, the control statements and the object and array statements.
#include "compiler/lowering.h"

namespace vorn::ir {

namespace {

bool executable(const Node* n) {
    switch (n->kind) {
    case NodeKind::Label:
    case NodeKind::Data:
    case NodeKind::Const:
    case NodeKind::Function:
    case NodeKind::TypeDef: return false;
    case NodeKind::Decl:
        for (const Node* item : n->args)
            if (item->rhs) return true;
        return false;
    default: return true;
    }
}

bool isLiteral(const Node* n) {
    return n->kind == NodeKind::IntLit || n->kind == NodeKind::FloatLit || n->kind == NodeKind::StrLit ||
           n->kind == NodeKind::NullLit;
}

// Counts the uses of a variable in an expression, and whether it calls a program function.
void scan(const Node* n, const Variable* v, int& uses, bool& callsProgram) {
    if (!n) return;
    if (n->kind == NodeKind::Name && n->var == v) ++uses;
    if (n->kind == NodeKind::Call && n->calledFunction()) callsProgram = true;
    for (const Node* child : {n->lhs, n->rhs}) scan(child, v, uses, callsProgram);
    for (const Node* child : n->args) scan(child, v, uses, callsProgram);
}

// Whether a statement list may store into a variable.
bool assigns(const NodeList& body, const Variable* v);

bool assigns(const Node* n, const Variable* v) {
    switch (n->kind) {
    case NodeKind::Assign: return n->lhs->kind == NodeKind::Name && n->lhs->var == v;
    case NodeKind::Read:
        for (const Node* target : n->args)
            if (assigns(target, v)) return true;
        return false;
    case NodeKind::Decl:
        for (const Node* item : n->args)
            if (item->var == v) return true;
        return false;
    case NodeKind::For:
    case NodeKind::ForEach: return n->lhs->var == v || assigns(n->body(), v);
    case NodeKind::While:
    case NodeKind::Repeat: return assigns(n->body(), v);
    case NodeKind::If:
        for (const Branch& b : n->branches())
            if (assigns(b.body, v)) return true;
        return assigns(n->elseBody(), v);
    case NodeKind::Select:
        for (const CaseClause& c : n->cases())
            if (assigns(c.body, v)) return true;
        return assigns(n->elseBody(), v);
    case NodeKind::Label:  // a Goto may come in from anywhere
    case NodeKind::Gosub: return true;  // the routine may store into any variable of the main program
    default: return false;
    }
}

bool assigns(const NodeList& body, const Variable* v) {
    for (const Node* n : body)
        if (assigns(n, v)) return true;
    return false;
}

}  // namespace

void Lowering::block(const NodeList& body) {
    for (Node* n : body) statement(n);
}

// The code from here on comes from the line at loc: in the line table of every build, and reported to the
// debugging host in debug builds.
void Lowering::debugLine(const Location& loc) {
    Inst line;
    line.op = Op::Line;
    line.target = static_cast<int>(f_.lines.size());
    f_.lines.push_back(loc);
    emit(std::move(line));
    if (!debug_) return;
    std::string file = loc.file ? loc.file->path : p_.mainFile;
    callRuntime(RuntimeOp::DebugStmt, {Operand::imm(loc.line()), Operand::symbol(symbol(data_.text(file)))}, false);
}

// A condition tested after other statements ran reports its own line, so that an error in it is shown there.
void Lowering::debugCondition(const Node* cond) {
    if (!isLiteral(cond)) debugLine(cond->loc);
}

void Lowering::statement(Node* n) {
    if (executable(n) && n->kind != NodeKind::While) debugLine(n->loc);  // a While reports its line at each test
    switch (n->kind) {
    case NodeKind::Assign: assign(n->lhs, n->rhs); break;
    case NodeKind::CallStmt: {
        Operand result = callExpr(n);
        if (n->type().is(Kind::String)) callRuntime(RuntimeOp::StrRelease, {result}, false);
        break;
    }
    case NodeKind::If: ifStatement(n); break;
    case NodeKind::While: whileLoop(n); break;
    case NodeKind::Repeat: repeatLoop(n); break;
    case NodeKind::For: forLoop(n); break;
    case NodeKind::ForEach: forEachLoop(n); break;
    case NodeKind::Exit: jump(exits_.back()); break;
    case NodeKind::Goto: jump(labelBlocks_.at(n->label)); break;
    case NodeKind::Gosub: {
        Inst add;
        add.op = Op::Add;
        add.dst = gosubs_;
        add.a = Operand::reg(gosubs_);
        add.b = Operand::imm(1);
        emit(std::move(add));
        int back = newBlock();
        Inst gosub;
        gosub.op = Op::Gosub;
        gosub.target = labelBlocks_.at(n->label);
        gosub.other = back;
        emit(std::move(gosub));
        place(back);
        break;
    }
    case NodeKind::Return: returnStatement(n); break;
    case NodeKind::End: call(commandCallee(n->command->linkName, false), {}, false); break;
    case NodeKind::Select: selectStatement(n); break;
    case NodeKind::Dim: dim(n); break;
    case NodeKind::Decl:
        for (Node* item : n->args)
            if (item->rhs && item->var) assign(item, item->rhs);
        break;
    case NodeKind::Read:
        for (Node* target : n->args) assign(target->lhs, target->rhs);
        break;
    case NodeKind::Restore: {
        Operand data = Operand::symbol(symbol("__DATA"));
        if (n->label && n->label->dataIndex) data = Operand::reg(lea(Address::symbol(data.value, 8 * n->label->dataIndex)));
        callRuntime(RuntimeOp::Restore, {data}, false);
        break;
    }
    case NodeKind::Label: place(labelBlocks_.at(n->label)); break;
    case NodeKind::Delete: callRuntime(RuntimeOp::ObjDelete, {expr(n->lhs)}, false); break;
    case NodeKind::DeleteEach:
        callRuntime(RuntimeOp::ObjDeleteEach, {Operand::symbol(symbol(data_.type(n->typeDecl)))}, false);
        break;
    case NodeKind::Insert: {
        Operand a = expr(n->lhs);
        Operand b = expr(n->rhs);
        callRuntime(n->name == "before" ? RuntimeOp::ObjInsBefore : RuntimeOp::ObjInsAfter, {a, b}, false);
        break;
    }
    default: break;
    }
}

void Lowering::loop(const NodeList& body, int exit) {
    exits_.push_back(exit);
    ++loopDepth_;
    block(body);
    --loopDepth_;
    exits_.pop_back();
}

void Lowering::ifStatement(Node* n) {
    int end = newBlock();
    for (Branch& b : n->branches()) {
        int then = newBlock(), next = newBlock();
        if (&b != &n->branches().front()) debugCondition(b.cond);
        conditionalBranch(b.cond, then, next);
        place(then);
        block(b.body);
        jump(end);
        place(next);
    }
    block(n->elseBody());
    place(end);
}

// Loops are laid out with their test at the bottom: one jump per pass.
void Lowering::whileLoop(Node* n) {
    int body = newBlock(), test = newBlock(), end = newBlock();
    jump(test);
    ++loopDepth_;
    place(body);
    --loopDepth_;
    loop(n->body(), end);
    ++loopDepth_;
    place(test);
    debugLine(n->loc);
    conditionalBranch(n->lhs, body, end);
    --loopDepth_;
    place(end);
}

void Lowering::repeatLoop(Node* n) {
    int top = newBlock(), end = newBlock();
    ++loopDepth_;
    place(top);
    --loopDepth_;
    loop(n->body(), end);
    if (n->forever) {
        jump(top);
    } else {
        ++loopDepth_;
        int test = newBlock();
        place(test);
        debugCondition(n->lhs);
        conditionalBranch(n->lhs, end, top);
        --loopDepth_;
    }
    place(end);
}

void Lowering::forLoop(Node* n) {
    Variable* v = n->lhs->var;
    Cls cls = clsOf(v->type);
    bool isFloat = cls == Cls::Float;
    const Node* stepLiteral = n->args[1];
    bool up = isFloat ? stepLiteral->floatValue > 0 : stepLiteral->intValue > 0;
    int32_t step = isFloat ? static_cast<int32_t>(floatBitsOf(stepLiteral->floatValue)) : stepLiteral->intValue;
    bool counterChanges = assigns(n->body(), v);
    assign(n->lhs, n->rhs);
    // The limit is evaluated once; a constant, or a local the loop never changes, is used as it is.
    Node* last = n->args[0];
    Operand limit = expr(last);
    bool steady = last->kind == NodeKind::IntLit || last->kind == NodeKind::FloatLit ||
                  (last->kind == NodeKind::Name && inRegister(last->var) && last->var != v && !assigns(n->body(), last->var));
    if (!steady) {
        storeVariable(n->limit, limit);
        limit = Operand::reg(vregOf(n->limit));
    }
    // Continue while the limit is not passed; a float loop whose limit is NaN ends.
    Cond going = up ? CondLE : CondGE;
    int body = newBlock(), test = newBlock(), end = newBlock();
    branch(going, variable(n->lhs), limit, body, end, cls);
    ++loopDepth_;
    place(body);
    --loopDepth_;
    loop(n->body(), end);
    ++loopDepth_;
    place(newBlock());
    Operand counter = variable(n->lhs);
    int next = inRegister(v) ? vregOf(v) : temp(cls);
    Inst add;
    add.op = isFloat ? Op::FAdd : Op::Add;
    add.cls = cls;
    add.dst = next;
    add.a = counter;
    add.b = Operand::imm(step);
    emit(std::move(add));
    if (!inRegister(v)) store(home(v), Operand::reg(next), cls);
    // A counter that steps past the end of the int range has passed every limit (and holds the wrapped
    // value). Unless the body changes the counter, that can only happen with a limit that near the end.
    bool mayWrap = counterChanges || last->kind != NodeKind::IntLit ||
                   (up ? last->intValue > INT32_MAX - step : last->intValue < INT32_MIN - step);
    if (!isFloat && mayWrap) {
        // After a step that did not wrap, the counter is at least INT_MIN + step (at most INT_MAX + step).
        branch(up ? CondL : CondG, Operand::reg(next), Operand::imm(static_cast<int32_t>(up ? INT32_MIN + step : INT32_MAX + step)),
               end, test);
    }
    place(test);
    branch(going, Operand::reg(next), limit, body, end, cls);
    --loopDepth_;
    place(end);
}

void Lowering::forEachLoop(Node* n) {
    Operand var = addressOf(n->lhs->var);
    int top = newBlock(), next = newBlock(), end = newBlock();
    int found = callRuntime(RuntimeOp::ObjEachFirst, {var, Operand::symbol(symbol(data_.type(n->typeDecl)))});
    branch(CondNE, Operand::reg(found), Operand::imm(0), top, end);
    ++loopDepth_;
    place(top);
    --loopDepth_;
    loop(n->body(), end);
    ++loopDepth_;
    place(next);
    int more = callRuntime(RuntimeOp::ObjEachNext, {var});
    branch(CondNE, Operand::reg(more), Operand::imm(0), top, end);
    --loopDepth_;
    place(end);
}

void Lowering::returnStatement(Node* n) {
    if (fd_.isMain) {
        // Return without a pending Gosub ends the main program, as running off its end would.
        int back = newBlock();
        branch(CondE, Operand::reg(gosubs_), Operand::imm(0), returnBlock_, back);
        place(back);
        Inst sub;
        sub.op = Op::Sub;
        sub.dst = gosubs_;
        sub.a = Operand::reg(gosubs_);
        sub.b = Operand::imm(1);
        emit(std::move(sub));
        Inst ret;
        ret.op = Op::GosubRet;
        emit(std::move(ret));
        return;
    }
    if (sum_ != none) {
        sumReturn(n);
        return;
    }
    if (n->lhs) {
        Operand value = expr(n->lhs);
        if (n->lhs->type().is(Kind::Object)) {
            // A deleted object is returned as Null: its last reference may go with the locals. (Null itself
            // is a constant, not a register.)
            int object = value.isReg() ? value.value : op(Op::Mov, Cls::Int, value);
            int check = newBlock(), deleted = newBlock(), keep = newBlock();
            Inst mov;
            mov.op = Op::Mov;
            mov.dst = result_;
            mov.a = Operand::reg(object);
            emit(std::move(mov));
            branch(CondE, Operand::reg(object), Operand::imm(0), keep, check);
            place(check);
            int fields = load(Address::at(object));
            branch(CondNE, Operand::reg(fields), Operand::imm(0), keep, deleted);
            place(deleted);
            Inst null;
            null.op = Op::Mov;
            null.dst = result_;
            null.a = Operand::imm(0);
            emit(std::move(null));
            place(keep);
        } else if (directReturns_) {
            Inst ret;
            ret.op = Op::Ret;
            ret.cls = clsOf(n->lhs->type());
            ret.a = value;
            emit(std::move(ret));
            return;
        } else {
            Inst mov;
            mov.op = Op::Mov;
            mov.cls = clsOf(n->lhs->type());
            mov.dst = result_;
            mov.a = value;
            emit(std::move(mov));
        }
    }
    jump(returnBlock_);
}

bool Lowering::isSumWithItself(const Node* value) const {
    return value && value->kind == NodeKind::Binary && value->op == Operator::Add && value->type().is(Kind::Int) &&
           value->rhs->kind == NodeKind::Call && value->rhs->calledFunction() == &fd_;
}

bool Lowering::returnsSumWithItself(const NodeList& body) const {
    for (const Node* n : body) {
        if (n->kind == NodeKind::Return && isSumWithItself(n->lhs)) return true;
        if (returnsSumWithItself(n->body()) || returnsSumWithItself(n->elseBody())) return true;
        for (const Branch& b : n->branches())
            if (returnsSumWithItself(b.body)) return true;
        for (const CaseClause& c : n->cases())
            if (returnsSumWithItself(c.body)) return true;
    }
    return false;
}

// A Return of a function that sums its own results: "Return x + f(args)" adds x to the sum and starts again
// with args (evaluated in the order the call would have them); any other Return gives the sum plus its value.
void Lowering::sumReturn(Node* n) {
    if (isSumWithItself(n->lhs)) {
        Inst add;
        add.op = Op::Add;
        add.dst = sum_;
        add.a = Operand::reg(sum_);
        add.b = inRegisterOrImm(expr(n->lhs->lhs), Cls::Int);
        emit(std::move(add));
        std::vector<Operand> args;
        for (Node* a : n->lhs->rhs->args) args.push_back(inRegisterOrImm(expr(a), clsOf(a->type())));
        // Every argument is read before any parameter changes.
        std::vector<Operand> copies;
        for (size_t k = 0; k < args.size(); ++k) copies.push_back(Operand::reg(op(Op::Mov, f_.vregs[static_cast<size_t>(vregOf(fd_.params[k]))], args[k])));
        for (size_t k = 0; k < args.size(); ++k) {
            Inst mov;
            mov.op = Op::Mov;
            mov.cls = clsOf(fd_.params[k]->type);
            mov.dst = vregOf(fd_.params[k]);
            mov.a = copies[k];
            emit(std::move(mov));
        }
        jump(restart_);
        return;
    }
    Inst ret;
    ret.op = Op::Ret;
    ret.a = n->lhs ? Operand::reg(op(Op::Add, Cls::Int, Operand::reg(sum_), inRegisterOrImm(expr(n->lhs), Cls::Int)))
                   : Operand::reg(sum_);
    emit(std::move(ret));
}

void Lowering::selectStatement(Node* n) {
    Variable* selected = n->limit;
    const Type& t = selected->type;
    if (t.is(Kind::String) || t.is(Kind::Object)) {
        Operand value = expr(n->lhs);
        callRuntime(t.is(Kind::String) ? RuntimeOp::StrStore : RuntimeOp::ObjStore, {addressOf(selected), value},
                    false);
    } else {
        storeVariable(selected, expr(n->lhs));
    }
    int end = newBlock(), otherwise = newBlock();
    std::vector<int> bodies;
    for (CaseClause& clause : n->cases()) {
        int body = newBlock();
        bodies.push_back(body);
        for (Node* test : clause.values) {
            int next = newBlock();
            debugCondition(test->rhs);
            conditionalBranch(test, body, next);
            place(next);
        }
    }
    // The value is let go of once a branch is chosen, so that leaving the branch by Exit, Goto or Return
    // leaves nothing behind.
    auto letGo = [&] {
        if (!t.is(Kind::String) && !t.is(Kind::Object)) return;
        callRuntime(t.is(Kind::String) ? RuntimeOp::StrRelease : RuntimeOp::ObjRelease,
                    {Operand::reg(load(home(selected)))}, false);
        store(home(selected), Operand::imm(0));
    };
    jump(otherwise);
    for (size_t i = 0; i < n->cases().size(); ++i) {
        place(bodies[i]);
        letGo();
        block(n->cases()[i].body);
        jump(end);
    }
    place(otherwise);
    letGo();
    block(n->elseBody());
    place(end);
}

void Lowering::dim(Node* n) {
    for (Node* item : n->args) {
        int desc = symbol(ModuleData::array(item->array));
        std::vector<Operand> bounds;
        for (Node* bound : item->args) bounds.push_back(inRegisterOrImm(expr(bound), Cls::Int));
        callRuntime(RuntimeOp::UndimArray, {Operand::symbol(desc)}, false);
        for (size_t k = 0; k < bounds.size(); ++k)
            store(Address::symbol(desc, 12 + 4 * static_cast<int>(k)), bounds[k]);
        callRuntime(RuntimeOp::DimArray, {Operand::symbol(desc)}, false);
    }
}

// ---- assignment

void Lowering::storeVariable(const Variable* v, Operand value) {
    if (!inRegister(v)) {
        store(home(v), inRegisterOrImm(value, clsOf(v->type)), clsOf(v->type));
        return;
    }
    int target = vregOf(v);
    // The instruction that made a temporary value writes the variable itself.
    std::vector<Inst>* insts = current_ == none ? nullptr : &f_.blocks[static_cast<size_t>(current_)].insts;
    if (value.isReg() && insts && !insts->empty() && insts->back().dst == value.value &&
        value.value >= firstTemp_) {
        insts->back().dst = target;
        return;
    }
    Inst mov;
    mov.op = Op::Mov;
    mov.cls = clsOf(v->type);
    mov.dst = target;
    mov.a = value;
    emit(std::move(mov));
}

// In "s = s + ...", the first operand can be taken from s instead of copied, when nothing else in the value
// can see s: the joins then append to s's own text, so building a string piece by piece costs time in
// proportion to its length rather than to its square.
const Node* Lowering::takeableOperand(const Node* target, const Node* value) const {
    if (target->kind != NodeKind::Name || !target->type().is(Kind::String)) return nullptr;
    const Node* first = value;
    while (first->kind == NodeKind::Binary && first->op == Operator::Add && first->type().is(Kind::String))
        first = first->lhs;
    if (first == value || first->kind != NodeKind::Name || first->var != target->var) return nullptr;
    int uses = 0;
    bool callsProgram = false;
    scan(value, target->var, uses, callsProgram);
    if (uses != 1 || (target->var->storage == Variable::Global && callsProgram)) return nullptr;
    return first;
}

void Lowering::assign(Node* target, Node* value) {
    const Type& t = target->type().is(Kind::Void) ? value->type() : target->type();
    if (t.is(Kind::String) || t.is(Kind::Object)) {
        taken_ = takeableOperand(target, value);
        Operand v = expr(value);
        taken_ = nullptr;
        Operand at = target->kind == NodeKind::Name ? addressOf(target->var) : Operand::reg(lea(address(target)));
        callRuntime(t.is(Kind::String) ? RuntimeOp::StrStore : RuntimeOp::ObjStore, {at, v}, false);
        return;
    }
    if (target->kind == NodeKind::Name) {
        storeVariable(target->var, expr(value));
        return;
    }
    Operand v = inRegisterOrImm(expr(value), clsOf(t));
    store(address(target), v, clsOf(t));
}

}  // namespace vorn::ir
