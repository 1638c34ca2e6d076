// Lowering of expressions. Operands are evaluated left to right: a global is read in its turn (a function
// called later may change it), while a local keeps its value until its use, so it is used where it is.
// Operations with a runtime routine (int Mod, Abs, Sgn, the math commands) are lowered as calls; the
// optimiser replaces those that have an exact inline form.
#include <algorithm>

#include "compiler/lowering.h"
#include "compiler/optimize.h"

namespace vorn::ir {

namespace {

// Maps a comparison operator to its condition code; every operator not listed, Ge included, gives
// CondGE, so only comparison operators should reach it.
Cond comparison(Operator op) {
    switch (op) {
    case Operator::Eq: return CondE;
    case Operator::Ne: return CondNE;
    case Operator::Lt: return CondL;
    case Operator::Gt: return CondG;
    case Operator::Le: return CondLE;
    default: return CondGE;
    }
}

}  // namespace

Operand Lowering::expr(Node* n) {
    switch (n->kind) {
    case NodeKind::IntLit: return Operand::imm(n->intValue);
    // A float literal is carried as an integer immediate holding the bit pattern from floatBitsOf.
    case NodeKind::FloatLit: return Operand::imm(static_cast<int32_t>(floatBitsOf(n->floatValue)));
    case NodeKind::StrLit:
        // The empty string is the null string: nothing to allocate or release.
        if (n->name.empty()) return Operand::imm(0);
        // A non-empty literal is fetched by the StrConst routine from the symbol of its text in
        // the module data.
        return Operand::reg(callRuntime(RuntimeOp::StrConst, {Operand::symbol(symbol(data_.text(n->name)))}));
    case NodeKind::NullLit: return Operand::imm(0);
    case NodeKind::Name: return variable(n);
    case NodeKind::ArrayElem:
    case NodeKind::VecElem:
    case NodeKind::Field: return loadValue(address(n), n->type());
    case NodeKind::Call: return callExpr(n);
    case NodeKind::Unary: return unary(n);
    case NodeKind::Binary: return binary(n);
    case NodeKind::Convert: return convert(n);
    case NodeKind::Truth: return truth(n);
    case NodeKind::NewObj:
        // NewObj, FirstObj and LastObj pass only the symbol of the type's descriptor; AfterObj,
        // BeforeObj and HandleOf pass the evaluated object instead.
        return Operand::reg(callRuntime(RuntimeOp::ObjNew, {Operand::symbol(symbol(data_.type(n->typeDecl)))}));
    case NodeKind::FirstObj:
        return Operand::reg(callRuntime(RuntimeOp::ObjFirst, {Operand::symbol(symbol(data_.type(n->typeDecl)))}));
    case NodeKind::LastObj:
        return Operand::reg(callRuntime(RuntimeOp::ObjLast, {Operand::symbol(symbol(data_.type(n->typeDecl)))}));
    case NodeKind::AfterObj: return Operand::reg(callRuntime(RuntimeOp::ObjNext, {expr(n->lhs)}));
    case NodeKind::BeforeObj: return Operand::reg(callRuntime(RuntimeOp::ObjPrev, {expr(n->lhs)}));
    case NodeKind::HandleOf: return Operand::reg(callRuntime(RuntimeOp::ObjToHandle, {expr(n->lhs)}));
    case NodeKind::ObjectOf: {
        Operand handle = expr(n->lhs);
        return Operand::reg(
            callRuntime(RuntimeOp::ObjFromHandle, {handle, Operand::symbol(symbol(data_.type(n->typeDecl)))}));
    }
    case NodeKind::AbsOf:
    case NodeKind::SgnOf: {
        bool isFloat = n->type().is(Kind::Float);
        // One of four routines is picked by node kind and by whether the result type is float;
        // e.g. Abs of a float gives FAbs.
        RuntimeOp name = n->kind == NodeKind::AbsOf ? (isFloat ? RuntimeOp::FAbs : RuntimeOp::Abs)
                                                    : (isFloat ? RuntimeOp::FSgn : RuntimeOp::Sgn);
        // The true and isFloat flags ask for a result and mark it as float, the way callExpr
        // passes hasResult and floatResult to call.
        return Operand::reg(callRuntime(name, {expr(n->lhs)}, true, isFloat));
    }
    case NodeKind::ReadValue: {
        bool isFloat = n->type().is(Kind::Float);
        // Read takes no arguments; the result type alone picks the routine: float, then string,
        // and every other type is read as an int.
        return Operand::reg(callRuntime(isFloat                    ? RuntimeOp::ReadFloat
                                        : n->type().is(Kind::String) ? RuntimeOp::ReadStr
                                                                   : RuntimeOp::ReadInt,
                                        {}, true, isFloat));
    }
    default: return Operand::imm(0);
    }
}

Operand Lowering::variable(Node* n) {
    const Variable* v = n->var;
    // This Name is the operand assign marked as takeable: the string is moved out rather than
    // copied, its word loaded and its home set to 0, the null string, so the variable no longer
    // holds it while the join appends to it.
    if (n == taken_) {
        int value = load(home(v));
        store(home(v), Operand::imm(0));
        return Operand::reg(value);
    }
    // A variable kept in a virtual register is used as that register with no copy; any other is
    // read from its home.
    if (inRegister(v)) return Operand::reg(vregOf(v));
    return loadValue(home(v), v->type);
}

// A copy of the value at an address: strings are copied by the runtime, everything else is a word.
Operand Lowering::loadValue(const Address& at, const Type& t) {
    // A non-string value is one word, loaded with the class of its type.
    if (!t.is(Kind::String)) return Operand::reg(load(at, clsOf(t)));
    // StrLoad gets the location itself as a frame or symbol operand when there is no displacement;
    // any other address is first computed into a register with lea.
    Operand where = at.kind == Address::Frame && at.disp == 0    ? Operand::frame(at.base)
                    : at.kind == Address::Symbol && at.disp == 0 ? Operand::symbol(at.base)
                                                                 : Operand::reg(lea(at));
    return Operand::reg(callRuntime(RuntimeOp::StrLoad, {where}));
}

Operand Lowering::callExpr(Node* n) {
    std::vector<Operand> args;
    // All arguments are evaluated, left to right, before the callee is chosen or any guard is
    // tested.
    for (Node* a : n->args) args.push_back(expr(a));
    bool floatResult = n->type().is(Kind::Float);
    bool hasResult = !n->type().is(Kind::Void);
    FunctionDecl* function = n->calledFunction();
    // A program function is reached through programCallee; a command is reached by its link name
    // and is told whether it returns a float.
    int callee = function ? programCallee(function) : commandCallee(n->command->linkName, floatResult);
    // A call that will take the callee's body makes the test there.
    bool inlined = function && bodies_ && takesBody(*bodies_, &fd_, function);
    // A guard is looked for only in optimised, non-debug builds, and never for a call that takes
    // the callee's body.
    const Node* guard = function && optimize_ && !debug_ && !inlined ? earlyReturn(*function) : nullptr;
    if (!guard) {
        int result = call(callee, std::move(args), hasResult, floatResult);
        // A void call yields the immediate 0 as its value.
        return hasResult ? Operand::reg(result) : Operand::imm(0);
    }
    // The function starts "If c Then Return v" over its parameters alone: c is tested here, and v taken
    // without a call when it holds.
    int result = temp(clsOf(n->type()));
    // early moves v into result, calling makes the real call into result, and both paths meet in
    // done.
    int early = newBlock(), calling = newBlock(), done = newBlock();
    // The callee's parameters stand for the arguments meanwhile (the callee may be this function itself).
    std::map<const Variable*, int> saved = vregs_;
    for (size_t k = 0; k < args.size(); ++k) {
        // A parameter can only stand for a virtual register, so each argument is put in one, an
        // immediate by a Mov; e.g. f(3) gets a Mov of 3 into a new register.
        args[k] = inRegisterOrImm(args[k], clsOf(n->args[k]->type()));
        if (!args[k].isReg()) args[k] = Operand::reg(op(Op::Mov, clsOf(n->args[k]->type()), args[k]));
        vregs_[function->params[k]] = args[k].value;
    }
    // Only the first branch's condition is used, and earlyReturn allows just one; while it is
    // lowered the parameters resolve to the argument registers.
    conditionalBranch(guard->branches()[0].cond, early, calling);
    // The call is laid out first, so that the result's interval does not reach across it.
    place(calling);
    vregs_ = saved;
    // The Call is built by hand rather than through call, so that its dst is the same result
    // register the early path writes.
    Inst made;
    made.op = Op::Call;
    made.cls = clsOf(n->type());
    made.target = callee;
    made.args = args;
    made.dst = result;
    emit(std::move(made));
    jump(done);
    place(early);
    // The parameters are mapped again, to the same argument registers, while v is lowered on the
    // early path.
    for (size_t k = 0; k < args.size(); ++k) vregs_[function->params[k]] = args[k].value;
    Inst taken;
    taken.op = Op::Mov;
    taken.cls = clsOf(n->type());
    taken.dst = result;
    // v is the value of the Return that is the branch body's only statement.
    taken.a = expr(guard->branches()[0].body[0]->lhs);
    emit(std::move(taken));
    // Restoring the map last leaves vregs_ as it was before the call expression.
    vregs_ = std::move(saved);
    place(done);
    return Operand::reg(result);
}

namespace {

// Whether an expression reads nothing but numbers and the parameters of a function, and can neither call nor
// fault (no division).
bool pureOverParameters(const Node* n) {
    switch (n->kind) {
    case NodeKind::IntLit:
    case NodeKind::FloatLit: return true;
    // A Name passes only as a parameter of number type, so locals, globals and string parameters
    // are rejected.
    case NodeKind::Name: return n->var && n->var->storage == Variable::Param && n->var->type.isNumber();
    case NodeKind::Unary:
    case NodeKind::Truth: return n->lhs->type().isNumber() && pureOverParameters(n->lhs);
    case NodeKind::Convert: return n->type().isNumber() && n->lhs->type().isNumber() && pureOverParameters(n->lhs);
    case NodeKind::Binary:
        // The lhs type check keeps string joins out; other number operators, comparisons included,
        // pass unless they are Div, Mod or Pow.
        return n->lhs->type().isNumber() && n->op != Operator::Div && n->op != Operator::Mod && n->op != Operator::Pow &&
               pureOverParameters(n->lhs) && pureOverParameters(n->rhs);
    default: return false;
    }
}

}  // namespace

// The "If c Then Return v" a function starts with, when c and v only read its number parameters; null
// otherwise.
const Node* Lowering::earlyReturn(const FunctionDecl& f) const {
    // Every parameter must be a number and the result neither a string nor an object, or no guard
    // is used.
    for (const Variable* param : f.params)
        if (!param->type.isNumber()) return nullptr;
    if (f.result.is(Kind::String) || f.result.is(Kind::Object)) return nullptr;
    for (const Node* s : *f.body) {
        // Declarations with no initializer run no code and are skipped; the first other statement
        // decides.
        if (s->kind == NodeKind::Decl && std::all_of(s->args.begin(), s->args.end(), [](const Node* item) { return !item->rhs; }))
            continue;
        // That statement must be an If with one branch and no Else, whose body is exactly one
        // Return with a value.
        if (s->kind != NodeKind::If || s->branches().size() != 1 || !s->elseBody().empty()) return nullptr;
        const Branch& b = s->branches()[0];
        if (b.body.size() != 1 || b.body[0]->kind != NodeKind::Return || !b.body[0]->lhs) return nullptr;
        // For "If n < 2 Then Return n" over a number parameter n, both parts pass and the If node
        // itself is returned.
        return pureOverParameters(b.cond) && pureOverParameters(b.body[0]->lhs) ? s : nullptr;
    }
    return nullptr;
}

Operand Lowering::unary(Node* n) {
    // The operand is made a register or immediate with the class of its own type, not of the
    // result.
    Operand value = inRegisterOrImm(expr(n->lhs), clsOf(n->lhs->type()));
    if (n->op == Operator::Neg)
        return Operand::reg(op(n->type().is(Kind::Float) ? Op::FNeg : Op::Neg, clsOf(n->type()), value));
    if (n->op == Operator::BitNot) return Operand::reg(op(Op::Not, Cls::Int, value));
    // Logical Not sets 1 when the value equals 0 and 0 otherwise; e.g. Not 5 gives 0.
    Inst set;  // Not
    set.op = Op::Set;
    set.cond = CondE;
    set.a = value;
    set.b = Operand::imm(0);
    set.dst = temp();
    return Operand::reg(emit(std::move(set)).dst);
}

Operand Lowering::truth(Node* n) {
    Node* value = n->lhs;
    switch (value->type().kind) {
    case Kind::Float: {
        Inst set;  // NaN counts as true, as any value other than 0
        set.op = Op::FSet;
        set.cls = Cls::Float;
        set.cond = CondNE;
        set.a = inRegisterOrImm(expr(value), Cls::Float);
        set.b = Operand::imm(0);
        set.dst = temp();
        return Operand::reg(emit(std::move(set)).dst);
    }
    case Kind::String: {
        Operand text = expr(value);
        // A string's truth is StrCompare's result against the null string 0, used as the value
        // with no further test.
        return Operand::reg(callRuntime(RuntimeOp::StrCompare, {text, Operand::imm(0)}));
    }
    case Kind::Object: {
        // An object is true while it exists: not Null and not deleted.
        int object = inRegisterOrImm(expr(value), Cls::Int).value;
        int result = temp();
        int exists = newBlock(), done = newBlock();
        Inst zero;
        zero.op = Op::Mov;
        // result is preset to 0, so the Null path, which branches straight to done, gives false.
        zero.dst = result;
        zero.a = Operand::imm(0);
        emit(std::move(zero));
        branch(CondE, Operand::reg(object), Operand::imm(0), done, exists);
        place(exists);
        Inst set;
        set.op = Op::Set;
        set.cond = CondNE;
        // The object's first word, the one objectFields reads as its field address, is tested:
        // nonzero gives 1.
        set.a = Operand::reg(load(Address::at(object)));
        set.b = Operand::imm(0);
        set.dst = result;
        emit(std::move(set));
        place(done);
        return Operand::reg(result);
    }
    default: return expr(value);
    }
}

Operand Lowering::convert(Node* n) {
    Node* v = n->lhs;
    Kind from = v->type().kind, to = n->type().kind;
    if (to == Kind::String) {
        // Objects, floats and every other kind each take their own routine when converted to a
        // string.
        RuntimeOp name = from == Kind::Object  ? RuntimeOp::ObjToStr
                         : from == Kind::Float ? RuntimeOp::StrFromFloat
                                               : RuntimeOp::StrFromInt;
        return Operand::reg(callRuntime(name, {expr(v)}));
    }
    if (from == Kind::String) {
        bool toFloat = to == Kind::Float;
        // From a string the target picks the routine: float gives StrToFloat, and any other target
        // StrToInt.
        return Operand::reg(
            callRuntime(toFloat ? RuntimeOp::StrToFloat : RuntimeOp::StrToInt, {expr(v)}, true, toFloat));
    }
    Operand value = inRegisterOrImm(expr(v), clsOf(v->type()));
    if (from == Kind::Int && to == Kind::Float) return Operand::reg(op(Op::IntToFloat, Cls::Float, value));
    // Rounds to nearest even, the rounding mode the program sets on entry.
    if (from == Kind::Float && to == Kind::Int) return Operand::reg(op(Op::FloatToInt, Cls::Int, value));
    // Any other pair, such as int to int, needs no instruction, and the value is returned as it
    // is.
    return value;
}

Operand Lowering::binary(Node* n) {
    if (isComparison(n->op)) return compareValue(n);
    if (n->type().is(Kind::String)) return stringJoin(n);
    if (n->type().is(Kind::Float)) return floatBinary(n);
    Operand a = inRegisterOrImm(expr(n->lhs), Cls::Int);
    Operand b = inRegisterOrImm(expr(n->rhs), Cls::Int);
    // Sar is the starting choice, so any integer operator the switch does not list lowers to
    // Op::Sar.
    Op o = Op::Sar;
    switch (n->op) {
    // Integer Mod goes to the runtime, with both operands already evaluated left to right.
    case Operator::Mod: return Operand::reg(callRuntime(RuntimeOp::Mod, {a, b}));
    case Operator::Add: o = Op::Add; break;
    case Operator::Sub: o = Op::Sub; break;
    case Operator::Mul: o = Op::Mul; break;
    case Operator::Div: o = Op::Div; break;
    case Operator::And: o = Op::And; break;
    case Operator::Or: o = Op::Or; break;
    case Operator::Xor: o = Op::Xor; break;
    case Operator::Shl: o = Op::Shl; break;
    case Operator::Shr: o = Op::Shr; break;
    default: break;
    }
    return Operand::reg(op(o, Cls::Int, a, b));
}

Operand Lowering::floatBinary(Node* n) {
    Operand a = expr(n->lhs);
    Operand b = expr(n->rhs);
    if (n->op == Operator::Pow || n->op == Operator::Mod)
        return Operand::reg(
            callRuntime(n->op == Operator::Pow ? RuntimeOp::FPow : RuntimeOp::FMod, {a, b}, true, true));
    // Div is what remains here, as Pow and Mod were handled above.
    Op o = n->op == Operator::Add   ? Op::FAdd
           : n->op == Operator::Sub ? Op::FSub
           : n->op == Operator::Mul ? Op::FMul
                                    : Op::FDiv;
    // Both operands were evaluated before either is forced into a register, which keeps their code
    // in left-to-right order.
    return Operand::reg(op(o, Cls::Float, inRegisterOrImm(a, Cls::Float), inRegisterOrImm(b, Cls::Float)));
}

Operand Lowering::stringJoin(Node* n) {
    Operand a = expr(n->lhs);
    Operand b = expr(n->rhs);
    return Operand::reg(callRuntime(RuntimeOp::StrConcat, {a, b}));
}

Operand Lowering::compareValue(Node* n) {
    int result = temp();
    const Type& t = n->lhs->type();
    // Numbers compare straight into result with Set or FSet, giving 1 or 0 without branches.
    if (t.is(Kind::Int) || t.is(Kind::Float)) {
        Cls cls = clsOf(t);
        Operand a = inRegisterOrImm(expr(n->lhs), cls);
        Operand b = inRegisterOrImm(expr(n->rhs), cls);
        Inst set;
        set.op = cls == Cls::Float ? Op::FSet : Op::Set;
        set.cls = cls;
        set.cond = comparison(n->op);
        set.a = a;
        set.b = b;
        set.dst = result;
        emit(std::move(set));
        return Operand::reg(result);
    }
    // Strings and objects have no set form: conditionalBranch picks an arm, and each arm moves 1
    // or 0 into result.
    int yes = newBlock(), no = newBlock(), done = newBlock();
    conditionalBranch(n, yes, no);
    // yes is placed first, then no, and each ends with a jump to done.
    for (int value : {1, 0}) {
        place(value ? yes : no);
        Inst mov;
        mov.op = Op::Mov;
        mov.dst = result;
        mov.a = Operand::imm(value);
        emit(std::move(mov));
        jump(done);
    }
    place(done);
    return Operand::reg(result);
}

void Lowering::conditionalBranch(Node* cond, int ifTrue, int ifFalse) {
    // A comparison branches on its own condition instead of first making 1 or 0.
    if (cond->kind == NodeKind::Binary && isComparison(cond->op)) {
        const Type& t = cond->lhs->type();
        Cond c = comparison(cond->op);
        if (t.is(Kind::Int) || t.is(Kind::Float)) {
            Cls cls = clsOf(t);
            Operand a = inRegisterOrImm(expr(cond->lhs), cls);
            Operand b = inRegisterOrImm(expr(cond->rhs), cls);
            branch(c, a, b, ifTrue, ifFalse, cls);
            return;
        }
        if (t.is(Kind::String)) {
            Operand a = expr(cond->lhs);
            Operand b = expr(cond->rhs);
            // StrCompare's result is branched on with the same condition against 0, so a < b holds
            // when the result is below 0.
            branch(c, Operand::reg(callRuntime(RuntimeOp::StrCompare, {a, b})), Operand::imm(0), ifTrue, ifFalse);
            return;
        }
        // Objects: comparing with Null tests whether the object exists.
        Node* other = cond->rhs->kind == NodeKind::NullLit   ? cond->lhs
                      : cond->lhs->kind == NodeKind::NullLit ? cond->rhs
                                                             : nullptr;
        Operand tested;
        if (other) {
            // A Truth node is built on the stack only so that truth can be reused; it lives only
            // for this call.
            Node test{NodeKind::Truth, cond->loc};
            test.lhs = other;
            test.setType(Type::of(Kind::Int));
            tested = truth(&test);
        } else {
            Operand a = expr(cond->lhs);
            Operand b = expr(cond->rhs);
            tested = Operand::reg(callRuntime(RuntimeOp::ObjCompare, {a, b}));
        }
        // Only equality keeps its condition, and every other comparison branches on inequality; so
        // "o = Null" takes ifTrue when the object does not exist.
        branch(c == CondE ? CondE : CondNE, tested, Operand::imm(0), ifTrue, ifFalse);
        return;
    }
    Operand value = expr(cond);
    // A constant condition becomes an unconditional jump; e.g. a literal 1 jumps straight to
    // ifTrue.
    if (value.isImm()) {
        jump(value.value ? ifTrue : ifFalse);
        return;
    }
    branch(CondNE, value, Operand::imm(0), ifTrue, ifFalse);
}

// ---- addresses

Address Lowering::address(Node* n) {
    switch (n->kind) {
    case NodeKind::ArrayElem: return arrayElement(n);
    case NodeKind::VecElem: return vectorElement(n);
    // A field's slot is 4 bytes per field index past the field address; e.g. index 2 is at +8.
    case NodeKind::Field: return Address::at(objectFields(n->lhs), 4 * n->fieldIndex);
    default: return home(n->var);
    }
}

// Reads a word of the array's descriptor at a byte offset from its symbol: word 0 holds the data
// address, and the size fields start at 12.
int Lowering::arrayDescriptorWord(const ArrayDecl* a, int offset) {
    return load(Address::symbol(symbol(ModuleData::array(a)), offset));
}

// Slot = i0 + i1*P0 + i2*P1 + ..., where Pk is the size field of dimension k after dimensioning. Debug
// builds check each partial offset (unsigned, so that a negative one fails too) and every overflow.
Address Lowering::arrayElement(Node* n) {
    const ArrayDecl* a = n->array;
    Operand offset;
    for (size_t k = 0; k < n->args.size(); ++k) {
        Operand index = inRegisterOrImm(expr(n->args[k]), Cls::Int);
        if (k == 0) {
            offset = index;
        } else {
            // The index of dimension k is scaled by the size field at 12 + 4(k - 1); e.g. with P0
            // = 10, a(3, 2) gives 3 + 2*10 = 23.
            Operand size = Operand::reg(arrayDescriptorWord(a, 12 + 4 * static_cast<int>(k - 1)));
            Operand scaled = Operand::reg(op(debug_ ? Op::MulChecked : Op::Mul, Cls::Int, index, size));
            offset = Operand::reg(op(debug_ ? Op::AddChecked : Op::Add, Cls::Int, scaled, offset));
        }
        if (debug_) {
            Inst check;
            check.op = Op::CheckBelow;
            check.a = offset;
            // Each partial offset is checked against the size field of its own dimension, at 12 +
            // 4k.
            check.b = Operand::reg(arrayDescriptorWord(a, 12 + 4 * static_cast<int>(k)));
            check.trap = Trap::ArrayBounds;
            emit(std::move(check));
        }
    }
    // A zero data address traps in debug builds and is reported as an array bounds error.
    int data = arrayDescriptorWord(a, 0);
    if (debug_) {
        Inst check;
        check.op = Op::CheckNonZero;
        check.a = Operand::reg(data);
        check.trap = Trap::ArrayBounds;
        emit(std::move(check));
    }
    // A constant offset folds into the displacement, so slot 23 becomes data + 92; otherwise the
    // index register is scaled by 4.
    if (offset.isImm()) return Address::at(data, 4 * offset.value);
    return Address::indexed(data, offset.value, 4);
}

Address Lowering::vectorElement(Node* n) {
    // In debug builds the index is checked against the vector's fixed count, taken from its
    // declaration.
    Operand index = inRegisterOrImm(expr(n->rhs), Cls::Int);
    if (debug_) {
        Inst check;
        check.op = Op::CheckBelow;
        check.a = index;
        check.b = Operand::imm(n->vector->count);
        check.trap = Trap::VectorBounds;
        emit(std::move(check));
    }
    int block;
    // The vector's block address comes from the register of a variable held in one, from the home
    // of any other variable, or else from the address of a field or element.
    if (n->lhs->kind == NodeKind::Name && inRegister(n->lhs->var)) block = vregOf(n->lhs->var);
    else if (n->lhs->kind == NodeKind::Name) block = load(home(n->lhs->var));
    else block = load(address(n->lhs));
    if (index.isImm()) return Address::at(block, 4 * index.value);
    return Address::indexed(block, index.value, 4);
}

// Evaluates an object and gives the address of its field slots.
int Lowering::objectFields(Node* object) {
    int o = inRegisterOrImm(expr(object), Cls::Int).value;
    // One check instruction is built once and emitted twice, each time with a different operand.
    Inst check;
    check.op = Op::CheckNonZero;
    check.trap = Trap::NullObject;
    if (debug_) {
        check.a = Operand::reg(o);
        emit(check);
    }
    // The object's first word is the address of its fields; in debug builds both the object and
    // this word must be nonzero.
    int fields = load(Address::at(o));
    if (debug_) {
        check.a = Operand::reg(fields);
        emit(check);
    }
    return fields;
}

}  // namespace vorn::ir
