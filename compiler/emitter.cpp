// The emitter: frames, blocks, control flow and calls. The arithmetic, memory and conversion instructions
// are in emit_operations.cpp.
#include "compiler/emitter_internal.h"

#include "startup/internal_operations.h"
#include "startup/line_table.h"

namespace vorn::ir {

Emitter::Emitter(Assembler& assembler, ModuleData& data, const Symbols& symbols, const Function& f,
                 const Allocation& allocation, const ModuleLabels& labels, LineTable& lines)
    : a_(assembler), data_(data), symbols_(symbols), f_(f), allocation_(allocation), labels_(labels), lines_(lines) {}

// The x87 to SSE transfer slot is there only for functions with a float call or result.
bool Emitter::needsTransferSlot() const {
    // Any Call or Ret of float class needs the slot, because float results pass through the x87
    // stack and reach SSE through memory.
    for (const Block& b : f_.blocks)
        for (const Inst& i : b.insts)
            if ((i.op == Op::Call || i.op == Op::Ret) && i.cls == Cls::Float) return true;
    return false;
}

// A parameter slot p sits at EBP+8+4p, above the saved EBP and the return address, and locals go
// downward below the pushed registers. With 2 saved registers and 3 local slots, below goes 8, 12,
// 16, 20 and the transfer slot takes -24. frame_ is then 24 - 8 = 16 bytes subtracted from ESP.
void Emitter::run() {
    int saved = static_cast<int>(allocation_.savedRegisters.size());
    int below = 4 * saved;
    slotOffsets_.resize(f_.slots.size());
    for (size_t s = 0; s < f_.slots.size(); ++s)
        slotOffsets_[s] = f_.slots[s].param != none ? 8 + 4 * f_.slots[s].param : -(below += 4);
    if (needsTransferSlot()) transferSlot_ = Mem::at(EBP, -(below += 4));
    frame_ = below - 4 * saved;

    a_.bind(labels_.functions.at(f_.decl));
    // start, together with the address after the last block, gives the function's range in the
    // line table.
    uint32_t start = a_.here();
    if (f_.decl->loc.file) markLine(f_.decl->loc);
    a_.push(EBP);
    a_.movRegReg(EBP, ESP);
    for (Reg r : allocation_.savedRegisters) a_.push(r);
    if (frame_) a_.alu(Alu::Sub, ESP, frame_);
    // Only the main function loads the rounding mode from module data; other functions emit no
    // load of their own.
    if (f_.decl->isMain) a_.ldmxcsr(Mem::symbolic(data_.roundingMode()));

    // positions_ maps a block number to its place in the layout. A block left out of the layout
    // keeps none.
    for (size_t b = 0; b < f_.blocks.size(); ++b) blockLabels_.push_back(a_.newLabel());
    positions_.assign(f_.blocks.size(), none);
    for (size_t i = 0; i < f_.layout.size(); ++i) positions_[static_cast<size_t>(f_.layout[i])] = static_cast<int>(i);
    std::map<int, std::vector<Label>> codeLabels;
    // Each code label is bound at the start of its block, after the block's own label, and several
    // may share a block.
    for (const auto& [label, block] : f_.labels) codeLabels[block].push_back(labels_.codeLabels.at(label));
    for (size_t i = 0; i < f_.layout.size(); ++i) {
        int b = f_.layout[i];
        // at_ is the layout position that fallsInto and branchTo look ahead from. index_ numbers
        // instructions in emission order and is the key keepAcrossCall finds calls by.
        at_ = i;
        a_.bind(blockLabels_[static_cast<size_t>(b)]);
        for (Label l : codeLabels[b]) a_.bind(l);
        for (const Inst& inst : f_.blocks[static_cast<size_t>(b)].insts) {
            instruction(inst);
            ++index_;
        }
    }
    lines_.function(start, a_.here(), f_.decl->spelling);
}

// The code from here on is compiled from that line.
void Emitter::markLine(const Location& loc) {
    // A location with no file is taken to be in the main file.
    lines_.mark(a_.here(), loc.file ? loc.file->path : f_.mainFile, loc.line());
}

// ---- places

Emitter::Loc Emitter::loc(int vreg) const {
    // A virtual register has either a machine register or a frame slot; when it has no register,
    // the slot's memory is returned.
    const Allocation::Place& p = allocation_.places[static_cast<size_t>(vreg)];
    if (p.reg != none) return {p.reg, {}};
    return {none, slotMem(p.slot)};
}

Mem Emitter::slotMem(int slot, int32_t disp) const { return Mem::at(EBP, slotOffsets_[static_cast<size_t>(slot)] + disp); }

// Only virtual registers can share a place with l, so constants, symbols and frame addresses never
// do. A register never matches a slot, since a slot's reg is none. Two slots match on base and
// displacement.
bool Emitter::sameLoc(const Operand& o, const Loc& l) const {
    if (!o.isReg()) return false;
    Loc other = loc(o.value);
    if (l.isReg() || other.isReg()) return l.reg == other.reg;
    return l.mem.base == other.mem.base && l.mem.disp == other.mem.disp;
}

// The memory an address names, with ECX for what is not in a register: a symbol's address when the word is
// past its start (relocated fields hold no addends), a spilled base or index, or both added up.
Mem Emitter::memOf(const Address& at) {
    // ECX is the only scratch register here, so the returned Mem may depend on it and callers must
    // not overwrite ECX before using it, as storeTo checks. With base and index both in slots and
    // scale 4, an index of 3 becomes ECX = 3 << 2 = 12, and then the base is added.
    switch (at.kind) {
    case Address::Frame: return slotMem(at.base, at.disp);
    case Address::Symbol:
        if (at.disp == 0) return Mem::symbolic(symbols_.name(at.base));
        a_.movRegSymbol(ECX, symbols_.name(at.base));
        return Mem::at(ECX, at.disp);
    default: break;
    }
    Loc base = loc(at.base);
    if (at.index == none) return Mem::at(base.isReg() ? static_cast<Reg>(base.reg) : intInReg(Operand::reg(at.base), ECX), at.disp);
    Loc index = loc(at.index);
    if (base.isReg() && index.isReg()) return Mem::indexed(static_cast<Reg>(base.reg), static_cast<Reg>(index.reg), at.scale, at.disp);
    if (base.isReg()) {
        a_.movRegMem(ECX, index.mem);
        return Mem::indexed(static_cast<Reg>(base.reg), ECX, at.scale, at.disp);
    }
    if (index.isReg()) {
        a_.movRegMem(ECX, base.mem);
        return Mem::indexed(ECX, static_cast<Reg>(index.reg), at.scale, at.disp);
    }
    a_.movRegMem(ECX, index.mem);
    if (at.scale > 1) a_.shiftImm(Shift::Shl, ECX, __builtin_ctz(at.scale));
    a_.alu(Alu::Add, ECX, base.mem);
    return Mem::at(ECX, at.disp);
}

// ---- instructions

void Emitter::instruction(const Inst& i) {
    // Dispatches on the operation. The checked forms test the overflow flag that the multiply or
    // add just set. CheckBelow compares unsigned, so an index of -1, read as 0xFFFFFFFF, also
    // fails.
    switch (i.op) {
    case Op::Mov: i.cls == Cls::Float ? moveFloat(i.dst, i.a) : moveInt(i.dst, i.a); break;
    case Op::Add: twoAddress(i, Alu::Add, true); break;
    case Op::Sub: twoAddress(i, Alu::Sub, false); break;
    case Op::And: twoAddress(i, Alu::And, true); break;
    case Op::Or: twoAddress(i, Alu::Or, true); break;
    case Op::Xor: twoAddress(i, Alu::Xor, true); break;
    case Op::Mul: multiply(i); break;
    case Op::Shl: shift(i, Shift::Shl); break;
    case Op::Shr: shift(i, Shift::Shr); break;
    case Op::Sar: shift(i, Shift::Sar); break;
    case Op::Div:
    case Op::Mod: divide(i); break;
    case Op::MulHigh: multiplyHigh(i); break;
    case Op::Neg:
    case Op::Not: unaryInt(i); break;
    case Op::Set: setFromInts(i); break;
    case Op::FSet: setFromFloats(i); break;
    case Op::FAdd: floatArithmetic(i, SseOp::Add); break;
    case Op::FSub: floatArithmetic(i, SseOp::Sub); break;
    case Op::FMul: floatArithmetic(i, SseOp::Mul); break;
    case Op::FDiv: floatArithmetic(i, SseOp::Div); break;
    case Op::FSqrt: floatSquareRoot(i); break;
    case Op::FNeg:
    case Op::FAbs: floatSign(i); break;
    case Op::IntToFloat: intToFloat(i); break;
    case Op::FloatToInt: floatToInt(i); break;
    case Op::Load: loadFrom(i); break;
    case Op::Store: storeTo(i); break;
    case Op::Lea: leaOf(i); break;
    case Op::Call: call(i); break;
    case Op::CheckBelow: failUnless(compareInts(CondB, i.a, i.b), i.trap); break;
    case Op::CheckNonZero: failUnless(compareInts(CondNE, i.a, Operand::imm(0)), i.trap); break;
    case Op::MulChecked:
        multiply(i);
        failUnless(CondNO, i.trap);
        break;
    case Op::AddChecked:
        twoAddress(i, Alu::Add, true);
        failUnless(CondNO, i.trap);
        break;
    case Op::Line: markLine(f_.lines[static_cast<size_t>(i.target)]); break;
    case Op::Jump: jumpTo(i.target); break;
    case Op::Branch: branchTo(compareInts(i.cond, i.a, i.b), i.target, i.other); break;
    case Op::FBranch: floatBranch(i); break;
    case Op::Ret: ret(i); break;
    // Gosub calls into the block, pushing a return address that GosubRet's plain ret takes back;
    // control then continues at the other block.
    case Op::Gosub:
        a_.call(blockLabels_[static_cast<size_t>(i.target)]);
        jumpTo(i.other);
        break;
    case Op::GosubRet: a_.ret(); break;
    }
}

// A failed check calls its runtime error from where it is made, so that the error's place is the statement's.
void Emitter::failUnless(Cond passed, Trap trap) {
    // The table is indexed by the trap's numeric value, so its order must follow Trap's. When the
    // check passes, a jump skips the runtime call.
    static const RuntimeOp errors[] = {RuntimeOp::ArrayBoundsEx, RuntimeOp::VecBoundsEx, RuntimeOp::NullObjEx};
    Label pass = a_.newLabel();
    a_.jcc(passed, pass);
    a_.callSymbol(internalSymbol(errors[static_cast<int>(trap)]));
    a_.bind(pass);
}

// Whether the code that follows is the block's: the blocks laid out between make none (they mark lines,
// move values to where they are, and jump there or fall through).
bool Emitter::fallsInto(int block) const {
    // Scans the blocks laid out after the current one, up to the target. Any instruction other
    // than a line mark, a jump to the target, or a move that leaves a value where it is means a
    // jump is needed. Reaching the end of the layout also gives false.
    for (size_t p = at_ + 1; p < f_.layout.size(); ++p) {
        int b = f_.layout[p];
        if (b == block) return true;
        for (const Inst& i : f_.blocks[static_cast<size_t>(b)].insts) {
            bool nothing = i.op == Op::Line || (i.op == Op::Jump && i.target == block) ||
                           (i.op == Op::Mov && sameLoc(i.a, loc(i.dst)));
            if (!nothing) return false;
        }
    }
    return false;
}

void Emitter::jumpTo(int block) {
    if (!fallsInto(block)) a_.jmp(blockLabels_[static_cast<size_t>(block)]);
}

// With neither block next, the conditional jump goes back to the nearest loop start it can (mostly
// taken), and the other way is the jump.
void Emitter::branchTo(Cond c, int ifTrue, int ifFalse) {
    // When the false block lies at an earlier position, the branch is inverted so that its
    // conditional jump goes back. At position 5, with ifTrue at 9 and ifFalse at 2, this emits a
    // jump on not-c to block 2 and then a jump to block 9.
    int here = static_cast<int>(at_), t = positions_[static_cast<size_t>(ifTrue)], f = positions_[static_cast<size_t>(ifFalse)];
    bool backFalse = f <= here && (t > here || f > t);
    if (fallsInto(ifTrue) || (backFalse && !fallsInto(ifFalse))) {
        a_.jcc(negate(c), blockLabels_[static_cast<size_t>(ifFalse)]);
        jumpTo(ifTrue);
        return;
    }
    a_.jcc(c, blockLabels_[static_cast<size_t>(ifTrue)]);
    jumpTo(ifFalse);
}

// Unordered (a NaN) is false for every comparison but "<>".
void Emitter::floatBranch(const Inst& i) {
    // For "=", an unordered result (parity set) jumps to the false block before the equal test;
    // for "<>" it jumps to the true block. The other conditions come back from compareFloats as
    // above or above-or-equal, which an unordered result never satisfies.
    Cond c = compareFloats(i.cond, i.a, i.b);
    Label yes = blockLabels_[static_cast<size_t>(i.target)], no = blockLabels_[static_cast<size_t>(i.other)];
    if (i.cond == CondE) {
        a_.jcc(CondP, no);
        branchTo(CondE, i.target, i.other);
    } else if (i.cond == CondNE) {
        a_.jcc(CondP, yes);
        branchTo(CondNE, i.target, i.other);
    } else {
        (void)no;
        branchTo(c, i.target, i.other);
    }
}

// A float result is returned on the x87 stack. It is loaded straight from its slot when it has
// one; otherwise it is stored from SSE to the transfer slot and loaded from there. An int result
// goes in EAX.
void Emitter::ret(const Inst& i) {
    if (i.a.kind != Operand::None) {
        if (i.cls == Cls::Float) {
            if (i.a.isReg() && !loc(i.a.value).isReg()) {
                a_.fld(loc(i.a.value).mem);
            } else {
                moveFloatTo(XMM0, i.a);
                a_.movssStore(transferSlot_, XMM0);
                a_.fld(transferSlot_);
            }
        } else {
            moveIntTo(EAX, i.a);
        }
    }
    // ESP from EBP: wherever a Gosub left it.
    int saved = static_cast<int>(allocation_.savedRegisters.size());
    // The saved registers sit just below EBP, so ESP points at the last one pushed, and they pop
    // in reverse of the prologue's order.
    if (saved) a_.lea(ESP, Mem::at(EBP, -4 * saved));
    else a_.movRegReg(ESP, EBP);
    for (auto r = allocation_.savedRegisters.rbegin(); r != allocation_.savedRegisters.rend(); ++r) a_.pop(*r);
    a_.pop(EBP);
    a_.ret();
}

// ---- calls

void Emitter::pushArgument(const Operand& o) {
    // A push cannot take an XMM register, so a float held in one gets four bytes reserved and
    // stored into. A frame operand pushes EBP itself for none; otherwise it pushes a slot's
    // address, made in ECX.
    switch (o.kind) {
    case Operand::Imm: a_.pushImm(o.value); break;
    case Operand::Symbol: a_.pushSymbol(symbols_.name(o.value)); break;
    case Operand::Frame:
        if (o.value == none) {
            a_.push(EBP);
        } else {
            a_.lea(ECX, slotMem(o.value));
            a_.push(ECX);
        }
        break;
    default: {
        Loc l = loc(o.value);
        if (!l.isReg()) {
            a_.push(l.mem);
        } else if (f_.vregs[static_cast<size_t>(o.value)] == Cls::Float) {
            a_.alu(Alu::Sub, ESP, 4);
            a_.movssStore(Mem::at(ESP), l.reg);
        } else {
            a_.push(static_cast<Reg>(l.reg));
        }
        break;
    }
    }
}

// Moves the values that live across this call in registers it destroys to their slots, or back.
void Emitter::keepAcrossCall(bool before) {
    // The call is found by index_. Each listed value is stored to its slot before the call and
    // loaded back after it, as a float or an int according to its class.
    auto found = allocation_.savedAroundCalls.find(index_);
    if (found == allocation_.savedAroundCalls.end()) return;
    for (int v : found->second) {
        const Allocation::Place& p = allocation_.places[static_cast<size_t>(v)];
        Mem slot = slotMem(p.slot);
        bool isFloat = f_.vregs[static_cast<size_t>(v)] == Cls::Float;
        if (before && isFloat) a_.movssStore(slot, p.reg);
        else if (before) a_.movMemReg(slot, static_cast<Reg>(p.reg));
        else if (isFloat) a_.movssLoad(p.reg, slot);
        else a_.movRegMem(static_cast<Reg>(p.reg), slot);
    }
}

// Arguments are pushed last first, so the first lies at [ESP] at the call, and the caller removes
// them afterwards, 4 bytes each (add esp, 12 for three). A float result is popped into the
// transfer slot even when unused. Saved values are reloaded only after the result has been stored.
void Emitter::call(const Inst& i) {
    keepAcrossCall(true);
    for (auto arg = i.args.rbegin(); arg != i.args.rend(); ++arg) pushArgument(*arg);
    const Callee& callee = f_.callees[static_cast<size_t>(i.target)];
    if (callee.function) a_.call(labels_.functions.at(callee.function));
    else a_.callSymbol(symbols_.name(callee.symbol));
    if (!i.args.empty()) a_.alu(Alu::Add, ESP, 4 * static_cast<int>(i.args.size()));
    if (i.cls == Cls::Float) {
        // The result comes on the x87 stack, which must be left empty: through memory into SSE.
        Loc d = i.dst != none ? loc(i.dst) : Loc{none, transferSlot_};
        if (!d.isReg()) {
            a_.fstp(d.mem);
        } else {
            a_.fstp(transferSlot_);
            a_.movssLoad(d.reg, transferSlot_);
        }
    } else if (i.dst != none) {
        Loc d = loc(i.dst);
        if (d.isReg()) a_.movRegReg(static_cast<Reg>(d.reg), EAX);
        else a_.movMemReg(d.mem, EAX);
    }
    keepAcrossCall(false);
}

void emitFunction(Assembler& assembler, ModuleData& data, const Symbols& symbols, const Function& f,
                  const Allocation& allocation, const ModuleLabels& labels, LineTable& lines) {
    Emitter(assembler, data, symbols, f, allocation, labels, lines).run();
}

}  // namespace vorn::ir
