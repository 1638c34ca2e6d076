// Lowering, the frame of a function and the building of blocks and instructions. Statements and
// expressions are in lower_statements.cpp and lower_expressions.cpp.
#include "compiler/lowering.h"

namespace vorn::ir {

// Only records its inputs; run does the work and moves f_ out, so each Lowering yields one
// Function.
Lowering::Lowering(Program& program, FunctionDecl& f, Symbols& symbols, const CompileOptions& options,
                   ModuleData& data, const InlineBodies* bodies)
    : p_(program), fd_(f), symbols_(symbols), data_(data), bodies_(bodies), debug_(options.debug),
      optimize_(options.optimize) {
    f_.decl = &f;
    f_.mainFile = program.mainFile;
}

Function Lowering::run() {
    // The entry block is placed first. The return block is created now but placed after the body,
    // so it comes last in the layout.
    place(newBlock());
    returnBlock_ = newBlock();
    for (LabelDecl& l : p_.labels) {
        // main takes the labels with no owner; any other function takes only its own. Their blocks
        // exist before the body is lowered, so a jump to a label can come before the label itself.
        if (fd_.isMain ? l.owner != nullptr : l.owner != &fd_) continue;
        int b = newBlock();
        labelBlocks_[&l] = b;
        f_.labels.push_back({&l, b});
    }
    prologue();
    block(*fd_.body);
    // Falling off the end of the body goes through the epilogue. If the body ended in a
    // terminator, emit opens a fresh, unreachable block to hold this jump.
    jump(returnBlock_);
    place(returnBlock_);
    epilogue();
    // Runs once every block is final.
    f_.linkBlocks();
    return std::move(f_);
}

// ---- blocks and instructions

int Lowering::newBlock() {
    // The block is not in the layout until place puts it there.
    f_.blocks.emplace_back();
    return static_cast<int>(f_.blocks.size() - 1);
}

void Lowering::place(int b) {
    // The layout alone does not connect blocks, so an open block gets an explicit jump into b.
    if (current_ != none) jump(b);  // falls through into it
    f_.layout.push_back(b);
    // The depth is taken when the block is placed, so blocks placed inside a loop carry that
    // loop's depth.
    f_.blocks[static_cast<size_t>(b)].loopDepth = loopDepth_;
    current_ = b;
}

Inst& Lowering::emit(Inst inst) {
    if (current_ == none) place(newBlock());  // code after a jump: reached only through a label, if at all
    std::vector<Inst>& insts = f_.blocks[static_cast<size_t>(current_)].insts;
    // Read before the move, which leaves inst unusable.
    bool ends = inst.isTerminator();
    insts.push_back(std::move(inst));
    // The reference points into the block's vector and stays valid only until that block gets
    // another instruction; callers read dst at once.
    Inst& placed = insts.back();
    // After a terminator no block is open; the next emit or place opens one.
    if (ends) current_ = none;
    return placed;
}

void Lowering::jump(int target) {
    Inst i;
    i.op = Op::Jump;
    i.target = target;
    emit(std::move(i));
}

void Lowering::branch(Cond cond, Operand a, Operand b, int ifTrue, int ifFalse, Cls cls) {
    Inst i;
    // Float comparisons take their own opcode; the class also goes on the instruction.
    i.op = cls == Cls::Float ? Op::FBranch : Op::Branch;
    i.cls = cls;
    i.cond = cond;
    i.a = a;
    i.b = b;
    i.target = ifTrue;
    i.other = ifFalse;
    emit(std::move(i));
}

int Lowering::op(Op o, Cls cls, Operand a, Operand b) {
    Inst i;
    i.op = o;
    i.cls = cls;
    i.a = a;
    i.b = b;
    // Each op writes a new virtual register of the operation's class.
    i.dst = temp(cls);
    return emit(std::move(i)).dst;
}

int Lowering::load(const Address& at, Cls cls) {
    Inst i;
    i.op = Op::Load;
    i.cls = cls;
    i.mem = at;
    i.dst = temp(cls);
    return emit(std::move(i)).dst;
}

void Lowering::store(const Address& at, Operand value, Cls cls) {
    Inst i;
    i.op = Op::Store;
    i.cls = cls;
    i.mem = at;
    i.a = value;
    emit(std::move(i));
}

int Lowering::lea(const Address& at) {
    Inst i;
    i.op = Op::Lea;
    i.mem = at;
    i.dst = temp();
    return emit(std::move(i)).dst;
}

// A value in a virtual register or a constant, as most instructions take it.
Operand Lowering::inRegisterOrImm(Operand value, Cls cls) {
    if (value.isReg() || value.isImm()) return value;
    // Frame and symbol operands are copied by a Mov into a new register of class cls.
    return Operand::reg(op(Op::Mov, cls, value));
}

int Lowering::call(int callee, std::vector<Operand> args, bool hasResult, bool floatResult) {
    Inst i;
    i.op = Op::Call;
    i.cls = floatResult ? Cls::Float : Cls::Int;
    i.target = callee;
    i.args = std::move(args);
    // With no result, no register is allocated.
    if (hasResult) i.dst = temp(i.cls);
    return emit(std::move(i)).dst;
}

int Lowering::commandCallee(const std::string& linkName, bool floatResult) {
    int s = symbol(linkName);
    // A linear search keeps one entry per symbol, so repeated calls to one command share a callee
    // index.
    for (size_t c = 0; c < f_.callees.size(); ++c)
        if (f_.callees[c].symbol == s) return static_cast<int>(c);
    f_.callees.push_back({s, nullptr, floatResult});
    return static_cast<int>(f_.callees.size() - 1);
}

int Lowering::runtimeCallee(RuntimeOp operation, bool floatResult) {
    return commandCallee(internalSymbol(operation), floatResult);
}

int Lowering::programCallee(const FunctionDecl* function) {
    for (size_t c = 0; c < f_.callees.size(); ++c)
        if (f_.callees[c].function == function) return static_cast<int>(c);
    // Program functions are found by declaration, not by symbol; their float result comes from the
    // declared type.
    f_.callees.push_back({none, function, function->result.is(Kind::Float)});
    return static_cast<int>(f_.callees.size() - 1);
}

int Lowering::callRuntime(RuntimeOp operation, std::vector<Operand> args, bool hasResult, bool floatResult) {
    // A float result always gets a register, even when hasResult is false.
    return call(runtimeCallee(operation, floatResult), std::move(args), hasResult || floatResult, floatResult);
}

// ---- variables and frames

Address Lowering::home(const Variable* v) const {
    if (v->storage == Variable::Global) return Address::symbol(symbols_.id(ModuleData::global(v)));
    // at() throws std::out_of_range for a variable kept in a register, since those have no slot.
    return Address::frame(slots_.at(v));
}

Operand Lowering::addressOf(const Variable* v) const {
    if (v->storage == Variable::Global) return Operand::symbol(symbols_.id(ModuleData::global(v)));
    return Operand::frame(slots_.at(v));
}

void Lowering::prologue() {
    // Parameters: ints and floats are read into virtual registers, the others stay in their slots.
    bool numbersOnly = true;
    for (Variable* v : fd_.params) {
        // Every parameter gets a slot at its incoming offset, whether or not its value then moves
        // into a register.
        int slot = f_.newSlot(v->offset);
        if (!v->type.isNumber()) {
            slots_[v] = slot;
            numbersOnly = false;
            continue;
        }
        int value = load(Address::frame(slot), clsOf(v->type));
        // The register is tied to the parameter's slot as its home.
        f_.homes[static_cast<size_t>(value)] = slot;
        vregs_[v] = value;
    }
    if (fd_.isMain) {
        gosubs_ = op(Op::Mov, Cls::Int, Operand::imm(0));
    } else {
        // Starting at 0 makes a function that reaches its end without a Return give 0.
        result_ = op(Op::Mov, clsOf(fd_.result), Operand::imm(0));
        // With nothing to release or report on the way out, a Return leaves at once.
        directReturns_ = !debug_ && !fd_.result.is(Kind::Object);
        for (const Variable* v : fd_.locals)
            if (v->vector || v->type.is(Kind::String) || v->type.is(Kind::Object)) directReturns_ = false;
    }
    if (optimize_ && directReturns_ && numbersOnly && fd_.result.is(Kind::Int) && returnsSumWithItself(*fd_.body)) {
        // "Return x + f(...)" in f itself adds x to a sum and starts f again with the new arguments: a loop
        // instead of a call. Wrapping int addition is associative, so the sums are the same.
        sum_ = op(Op::Mov, Cls::Int, Operand::imm(0));
        restart_ = newBlock();
        ++loopDepth_;  // the rest of the body is the loop
        // The restart block comes after the parameter loads but before the locals are zeroed, so
        // each restart clears the locals as a new call would.
        place(restart_);
    }
    for (Variable* v : fd_.locals) {
        // Parameters were set up above.
        if (v->storage == Variable::Param) continue;
        if (v->vector) {
            // Holds the block that VecAlloc returns below.
            vregs_[v] = temp();
        } else if (v->type.isNumber()) {
            // Every local starts at 0; the optimiser drops the zero where it is never read.
            int value = temp(clsOf(v->type));
            vregs_[v] = value;
            Inst zero;
            zero.op = Op::Mov;
            zero.cls = clsOf(v->type);
            zero.dst = value;
            zero.a = Operand::imm(0);
            emit(std::move(zero));
        } else {
            slots_[v] = f_.newSlot();
            // Strings and objects start as 0 in their slot, which the epilogue loads when it
            // releases them.
            store(Address::frame(slots_[v]), Operand::imm(0));
        }
    }
    // Parameters, locals, gosubs_, result_ and sum_ come before this number.
    firstTemp_ = static_cast<int>(f_.vregs.size());
    if (debug_) {
        // A function declared without a file location is reported under the main file.
        std::string file = fd_.isMain ? p_.mainFile : fd_.loc.file ? fd_.loc.file->path : p_.mainFile;
        callRuntime(RuntimeOp::DebugEnter,
                    {Operand::frame(none), Operand::symbol(symbol(data_.text(fd_.spelling))),
                     Operand::symbol(symbol(data_.text(file)))},
                    false);
    }
    for (Variable* v : fd_.params) {
        if (!v->type.is(Kind::Object)) continue;
        // A parameter holds a reference of its own, like any object variable.
        int object = load(home(v));
        store(home(v), Operand::imm(0));
        callRuntime(RuntimeOp::ObjStore, {addressOf(v), Operand::reg(object)}, false);
    }
    auto allocateVector = [&](const Variable* v) {
        int block = callRuntime(RuntimeOp::VecAlloc, {Operand::symbol(symbol(data_.vector(v->vector)))});
        if (inRegister(v)) storeVariable(v, Operand::reg(block));
        else store(home(v), Operand::reg(block));
    };
    if (fd_.isMain) {
        // Only main allocates the global vectors, in globalOrder and before its own local vectors.
        for (Variable* v : p_.globalOrder)
            if (v->vector) allocateVector(v);
    }
    for (Variable* v : fd_.locals)
        if (v->vector) allocateVector(v);
    // Points the runtime at the "__DATA" list that ModuleData::emit writes.
    if (fd_.isMain) callRuntime(RuntimeOp::Restore, {Operand::symbol(symbol("__DATA"))}, false);
}

void Lowering::epilogue() {
    // Matches the DebugEnter in the prologue.
    if (debug_) callRuntime(RuntimeOp::DebugLeave, {}, false);
    // Vectors are freed with their descriptor; strings and objects are loaded from their slots and
    // released.
    for (Variable* v : fd_.locals) {
        if (v->vector) {
            callRuntime(RuntimeOp::VecFree, {Operand::reg(vregOf(v)), Operand::symbol(symbol(data_.vector(v->vector)))},
                        false);
        } else if (v->type.is(Kind::String)) {
            callRuntime(RuntimeOp::StrRelease, {Operand::reg(load(home(v)))}, false);
        } else if (v->type.is(Kind::Object)) {
            callRuntime(RuntimeOp::ObjRelease, {Operand::reg(load(home(v)))}, false);
        }
    }
    Inst ret;
    ret.op = Op::Ret;
    // main's Ret carries no value.
    if (!fd_.isMain) {
        ret.cls = clsOf(fd_.result);
        // The tail sum wins when it exists. With direct returns, each Return leaves with its own
        // value, so falling off the end gives 0. Otherwise the function returns result_.
        ret.a = sum_ != none ? Operand::reg(sum_) : directReturns_ ? Operand::imm(0) : Operand::reg(result_);
    }
    emit(std::move(ret));
}

Function lowerFunction(Program& program, FunctionDecl& f, Symbols& symbols, const CompileOptions& options,
                       ModuleData& data, const InlineBodies* bodies) {
    return Lowering(program, f, symbols, options, data, bodies).run();
}

}  // namespace vorn::ir
