// The emitter's arithmetic, comparison, memory and conversion instructions. Each handles every placement
// of its operands: in registers, in frame slots, constants; a result may share a register with an operand.
#include "compiler/emitter_internal.h"

namespace vorn::ir {

namespace {

// The condition with its operands swapped: a < b is b > a.
Cond mirrored(Cond c) {
    switch (c) {
    case CondL: return CondG;
    case CondG: return CondL;
    case CondLE: return CondGE;
    case CondGE: return CondLE;
    case CondB: return CondA;
    case CondA: return CondB;
    case CondBE: return CondAE;
    case CondAE: return CondBE;
    default: return c;
    }
}

}  // namespace

// ---- ints

// A register holding the operand: its own, or the scratch register loaded with it.
Reg Emitter::intInReg(const Operand& o, Reg scratch) {
    if (o.isReg()) {
        Loc l = loc(o.value);
        if (l.isReg()) return static_cast<Reg>(l.reg);
    }
    moveIntTo(scratch, o);
    return scratch;
}

void Emitter::moveIntTo(Reg r, const Operand& o) {
    switch (o.kind) {
    case Operand::Imm: a_.movRegImm(r, o.value); return;
    case Operand::Symbol: a_.movRegSymbol(r, symbols_.name(o.value)); return;
    case Operand::Frame: o.value == none ? a_.movRegReg(r, EBP) : a_.lea(r, slotMem(o.value)); return;  // EBP: debug only
    default: break;
    }
    Loc l = loc(o.value);
    if (l.isReg()) a_.movRegReg(r, static_cast<Reg>(l.reg));
    else a_.movRegMem(r, l.mem);
}

void Emitter::storeInt(const Loc& d, Reg r) {
    if (d.isReg()) a_.movRegReg(static_cast<Reg>(d.reg), r);
    else a_.movMemReg(d.mem, r);
}

void Emitter::moveInt(int dst, const Operand& o) {
    Loc d = loc(dst);
    if (d.isReg()) {
        moveIntTo(static_cast<Reg>(d.reg), o);
    } else if (o.isImm()) {
        a_.movMemImm(d.mem, o.value);
    } else if (!sameLoc(o, d)) {
        storeInt(d, intInReg(o, ECX));
    }
}

// r = r op o, o a constant or a virtual register (the lowering gives arithmetic no addresses).
void Emitter::applyInt(Alu op, Reg r, const Operand& o) {
    if (o.isImm()) {
        a_.alu(op, r, o.value);
        return;
    }
    Loc l = loc(o.value);
    if (l.isReg()) a_.alu(op, r, static_cast<Reg>(l.reg));
    else a_.alu(op, r, l.mem);
}

void Emitter::applyMul(Reg r, const Operand& o) {
    if (o.isImm()) {
        a_.imulImm(r, r, o.value);
        return;
    }
    Loc l = loc(o.value);
    if (l.isReg()) a_.imul(r, static_cast<Reg>(l.reg));
    else a_.imul(r, l.mem);
}

// dst = a op b on a two-operand machine: in dst's own register when it has one, else in ECX.
template <class Apply>
void Emitter::twoAddressWith(const Inst& i, bool commutes, Apply apply) {
    Loc d = loc(i.dst);
    if (d.isReg() && sameLoc(i.a, d)) {
        apply(static_cast<Reg>(d.reg), i.b);
    } else if (d.isReg() && commutes && sameLoc(i.b, d)) {
        apply(static_cast<Reg>(d.reg), i.a);
    } else if (d.isReg() && !sameLoc(i.b, d)) {
        moveIntTo(static_cast<Reg>(d.reg), i.a);
        apply(static_cast<Reg>(d.reg), i.b);
    } else {
        moveIntTo(ECX, i.a);
        apply(ECX, i.b);
        storeInt(d, ECX);
    }
}

void Emitter::twoAddress(const Inst& i, Alu op, bool commutes) {
    Loc d = loc(i.dst);
    // A variable in memory changed in place: add [slot], 1.
    if (!d.isReg() && sameLoc(i.a, d) && (i.b.isImm() || (i.b.isReg() && loc(i.b.value).isReg()))) {
        if (i.b.isImm()) a_.aluMemImm(op, d.mem, i.b.value);
        else a_.alu(op, d.mem, static_cast<Reg>(loc(i.b.value).reg));
        return;
    }
    twoAddressWith(i, commutes, [&](Reg r, const Operand& o) { applyInt(op, r, o); });
}

void Emitter::multiply(const Inst& i) {
    Operand a = i.a, b = i.b;
    if (a.isImm() && !b.isImm()) std::swap(a, b);
    if (b.isImm() && !a.isImm()) {
        // Three operands: dst = a * constant, a from a register or memory.
        Loc d = loc(i.dst);
        Reg r = d.isReg() ? static_cast<Reg>(d.reg) : ECX;
        Loc src = loc(a.value);
        if (src.isReg()) a_.imulImm(r, static_cast<Reg>(src.reg), b.value);
        else a_.imulImm(r, src.mem, b.value);
        storeInt(d, r);
        return;
    }
    twoAddressWith(i, true, [&](Reg r, const Operand& o) { applyMul(r, o); });
}

void Emitter::shift(const Inst& i, Shift op) {
    Loc d = loc(i.dst);
    if (i.b.isImm()) {
        twoAddressWith(i, false, [&](Reg r, const Operand&) { a_.shiftImm(op, r, i.b.value); });
        return;
    }
    // The count goes to CL first, so that the value may then take the count's register.
    moveIntTo(ECX, i.b);
    if (d.isReg()) {
        if (!sameLoc(i.a, d) || sameLoc(i.b, d)) moveIntTo(static_cast<Reg>(d.reg), i.a);
        a_.shiftCl(op, static_cast<Reg>(d.reg));
        return;
    }
    if (!sameLoc(i.a, d)) copyToMemory(d.mem, i.a);
    a_.shiftCl(op, d.mem);
}

// Truncating division and remainder. A divisor of -1 negates (the remainder is 0), so that
// -2147483648 / -1 wraps instead of faulting; a divisor of 0 faults with "Integer divide by zero".
void Emitter::divide(const Inst& i) {
    moveIntTo(ECX, i.b);
    moveIntTo(EAX, i.a);
    Label general = a_.newLabel(), done = a_.newLabel();
    a_.alu(Alu::Cmp, ECX, -1);
    a_.jcc(CondNE, general);
    if (i.op == Op::Div) a_.neg(EAX);
    else a_.movRegImm(EDX, 0);
    a_.jmp(done);
    a_.bind(general);
    a_.cdq();
    a_.idiv(ECX);
    a_.bind(done);
    storeInt(loc(i.dst), i.op == Op::Div ? EAX : EDX);
}

// dst = the high half of a * b, b a constant.
void Emitter::multiplyHigh(const Inst& i) {
    moveIntTo(EDX, i.a);
    a_.movRegImm(EAX, i.b.value);
    a_.imulWide(EDX);
    storeInt(loc(i.dst), EDX);
}

void Emitter::unaryInt(const Inst& i) {
    Loc d = loc(i.dst);
    Reg r = d.isReg() ? static_cast<Reg>(d.reg) : ECX;
    moveIntTo(r, i.a);
    if (i.op == Op::Neg) a_.neg(r);
    else a_.notReg(r);
    storeInt(d, r);
}

// Sets the flags of comparing a with b; returns the condition that means c held.
Cond Emitter::compareInts(Cond c, Operand a, Operand b) {
    if (a.isImm() && !b.isImm()) {
        std::swap(a, b);
        c = mirrored(c);
    }
    Reg left;
    if (a.isReg() && !loc(a.value).isReg()) {
        Mem m = loc(a.value).mem;
        if (b.isImm()) {
            a_.aluMemImm(Alu::Cmp, m, b.value);
            return c;
        }
        if (b.isReg() && loc(b.value).isReg()) {
            a_.alu(Alu::Cmp, m, static_cast<Reg>(loc(b.value).reg));
            return c;
        }
        left = intInReg(a, ECX);
    } else {
        left = intInReg(a, ECX);
    }
    if (b.isImm() && b.value == 0 && (c == CondE || c == CondNE)) a_.test(left, left);
    else applyInt(Alu::Cmp, left, b);
    return c;
}

void Emitter::setFlag(Cond c, int dst) {
    a_.setcc(c, ECX);
    Loc d = loc(dst);
    if (d.isReg()) {
        a_.movzxByte(static_cast<Reg>(d.reg), ECX);
    } else {
        a_.movzxByte(ECX, ECX);
        a_.movMemReg(d.mem, ECX);
    }
}

void Emitter::setFromInts(const Inst& i) { setFlag(compareInts(i.cond, i.a, i.b), i.dst); }

// ---- floats

Mem Emitter::floatConstant(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return Mem::symbolic(data_.floatConstant(value));
}

void Emitter::moveFloatTo(Xmm x, const Operand& o) {
    if (o.isImm()) {
        if (o.value == 0) a_.xorps(x, x);
        else a_.movssLoad(x, floatConstant(o.value));
        return;
    }
    Loc l = loc(o.value);
    if (l.isReg()) a_.movssReg(x, l.reg);
    else a_.movssLoad(x, l.mem);
}

void Emitter::moveFloat(int dst, const Operand& o) {
    Loc d = loc(dst);
    if (d.isReg()) {
        moveFloatTo(d.reg, o);
    } else if (o.isImm()) {
        a_.movMemImm(d.mem, o.value);
    } else if (!sameLoc(o, d)) {
        Loc l = loc(o.value);
        if (l.isReg()) {
            a_.movssStore(d.mem, l.reg);
        } else {
            a_.movRegMem(ECX, l.mem);
            a_.movMemReg(d.mem, ECX);
        }
    }
}

// x = x op o
void Emitter::applyFloat(SseOp op, Xmm x, const Operand& o) {
    if (o.isImm()) {
        a_.sse(op, x, floatConstant(o.value));
        return;
    }
    Loc l = loc(o.value);
    if (l.isReg()) a_.sse(op, x, l.reg);
    else a_.sse(op, x, l.mem);
}

// The operands keep their order even where the operation commutes: with two NaN operands the result is the
// first one.
void Emitter::floatArithmetic(const Inst& i, SseOp op) {
    Loc d = loc(i.dst);
    if (d.isReg() && sameLoc(i.a, d)) {
        applyFloat(op, d.reg, i.b);
    } else if (d.isReg() && !sameLoc(i.b, d)) {
        moveFloatTo(d.reg, i.a);
        applyFloat(op, d.reg, i.b);
    } else {
        moveFloatTo(XMM0, i.a);
        applyFloat(op, XMM0, i.b);
        if (d.isReg()) a_.movssReg(d.reg, XMM0);
        else a_.movssStore(d.mem, XMM0);
    }
}

void Emitter::floatSquareRoot(const Inst& i) {
    Loc d = loc(i.dst);
    Xmm x = d.isReg() ? d.reg : XMM0;
    if (i.a.isReg() && loc(i.a.value).isReg()) a_.sse(SseOp::Sqrt, x, loc(i.a.value).reg);
    else if (i.a.isReg()) a_.sse(SseOp::Sqrt, x, loc(i.a.value).mem);
    else a_.sse(SseOp::Sqrt, x, floatConstant(i.a.value));
    if (!d.isReg()) a_.movssStore(d.mem, XMM0);
}

// Negation and absolute value change the sign bit only, on the value's bits in ECX.
void Emitter::floatSign(const Inst& i) {
    if (i.a.isImm()) {
        a_.movRegImm(ECX, i.a.value);
    } else {
        Loc l = loc(i.a.value);
        if (l.isReg()) a_.movdFromXmm(ECX, l.reg);
        else a_.movRegMem(ECX, l.mem);
    }
    if (i.op == Op::FNeg) a_.alu(Alu::Xor, ECX, INT32_MIN);
    else a_.alu(Alu::And, ECX, INT32_MAX);
    Loc d = loc(i.dst);
    if (d.isReg()) a_.movdToXmm(d.reg, ECX);
    else a_.movMemReg(d.mem, ECX);
}

// Flags for a float comparison in the language's sense (c is CondE, CondNE, CondL, CondG, CondLE or
// CondGE); returns the condition that holds when the comparison is true and the operands are ordered.
// "<" and "<=" compare the other way round, so that every test is "above": unordered is not above.
Cond Emitter::compareFloats(Cond c, const Operand& a, const Operand& b) {
    const Operand& first = c == CondL || c == CondLE ? b : a;
    const Operand& second = c == CondL || c == CondLE ? a : b;
    Xmm x = XMM0;
    if (first.isReg() && loc(first.value).isReg()) x = loc(first.value).reg;
    else moveFloatTo(XMM0, first);
    if (second.isImm()) {
        a_.ucomiss(x, floatConstant(second.value));
    } else {
        Loc l = loc(second.value);
        if (l.isReg()) a_.ucomiss(x, l.reg);
        else a_.ucomiss(x, l.mem);
    }
    switch (c) {
    case CondE:
    case CondNE: return c;
    case CondL:
    case CondG: return CondA;
    default: return CondAE;
    }
}

void Emitter::setFromFloats(const Inst& i) {
    Cond c = compareFloats(i.cond, i.a, i.b);
    if (i.cond != CondE && i.cond != CondNE) {
        setFlag(c, i.dst);
        return;
    }
    // Equal and ordered; or unequal or unordered: the two flags in CL and CH, combined in CL.
    a_.setcc(c, ECX);
    a_.setccHigh(i.cond == CondE ? CondNP : CondP, ECX);
    a_.aluLowHigh(i.cond == CondE ? Alu::And : Alu::Or, ECX);
    Loc d = loc(i.dst);
    if (d.isReg()) {
        a_.movzxByte(static_cast<Reg>(d.reg), ECX);
    } else {
        a_.movzxByte(ECX, ECX);
        a_.movMemReg(d.mem, ECX);
    }
}

void Emitter::intToFloat(const Inst& i) {
    Loc d = loc(i.dst);
    Xmm x = d.isReg() ? d.reg : XMM0;
    a_.xorps(x, x);  // the conversion would otherwise wait for the register's old value
    if (i.a.isReg() && !loc(i.a.value).isReg()) a_.cvtsi2ss(x, loc(i.a.value).mem);
    else a_.cvtsi2ss(x, intInReg(i.a, ECX));
    if (!d.isReg()) a_.movssStore(d.mem, x);
}

// Rounds to nearest even, the rounding mode the program sets on entry.
void Emitter::floatToInt(const Inst& i) {
    Loc d = loc(i.dst);
    Reg r = d.isReg() ? static_cast<Reg>(d.reg) : ECX;
    if (i.a.isImm()) {
        a_.cvtss2si(r, floatConstant(i.a.value));
    } else {
        Loc l = loc(i.a.value);
        if (l.isReg()) a_.cvtss2si(r, l.reg);
        else a_.cvtss2si(r, l.mem);
    }
    storeInt(d, r);
}

// ---- memory

void Emitter::loadFrom(const Inst& i) {
    Mem m = memOf(i.mem);
    Loc d = loc(i.dst);
    if (!d.isReg() && m.symbol.empty() && m.base == d.mem.base && m.index == NoReg && m.disp == d.mem.disp) {
        return;  // a parameter left in its own slot
    } else if (i.cls == Cls::Float && d.isReg()) {
        a_.movssLoad(d.reg, m);
    } else if (d.isReg()) {
        a_.movRegMem(static_cast<Reg>(d.reg), m);
    } else {
        a_.movRegMem(ECX, m);
        a_.movMemReg(d.mem, ECX);
    }
}

void Emitter::storeTo(const Inst& i) {
    Mem m = memOf(i.mem);
    if (i.a.isImm()) {
        a_.movMemImm(m, i.a.value);
        return;
    }
    if (i.a.isReg() && loc(i.a.value).isReg()) {
        Loc l = loc(i.a.value);
        if (i.cls == Cls::Float) a_.movssStore(m, l.reg);
        else a_.movMemReg(m, static_cast<Reg>(l.reg));
        return;
    }
    if (m.base == ECX || m.index == ECX) {
        copyToMemory(m, i.a);  // the address holds the scratch register
        return;
    }
    moveIntTo(ECX, i.a);
    a_.movMemReg(m, ECX);
}

// [m] = o without a register: through the stack.
void Emitter::copyToMemory(const Mem& m, const Operand& o) {
    switch (o.kind) {
    case Operand::Imm: a_.movMemImm(m, o.value); return;
    case Operand::Symbol: a_.pushSymbol(symbols_.name(o.value)); break;
    case Operand::Frame:
        a_.push(EBP);
        if (o.value != none) a_.aluMemImm(Alu::Add, Mem::at(ESP), slotOffsets_[static_cast<size_t>(o.value)]);
        break;
    default:
        if (loc(o.value).isReg()) {
            a_.movMemReg(m, static_cast<Reg>(loc(o.value).reg));
            return;
        }
        a_.push(loc(o.value).mem);
        break;
    }
    a_.pop(m);
}

void Emitter::leaOf(const Inst& i) {
    Mem m = memOf(i.mem);
    Loc d = loc(i.dst);
    Reg r = d.isReg() ? static_cast<Reg>(d.reg) : ECX;
    if (m.symbol.empty()) a_.lea(r, m);
    else a_.movRegSymbol(r, m.symbol);
    storeInt(d, r);
}

}  // namespace vorn::ir
