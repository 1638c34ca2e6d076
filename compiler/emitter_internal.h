// The emitter's class, shared by emitter.cpp (frames, control flow, calls) and emit_operations.cpp
// (arithmetic, comparisons, memory, conversions).
//
// A virtual register is in a machine register or in a frame slot. ECX is the scratch register of the int
// instructions (spilled operands and addresses, shift counts, set results), XMM0 that of the float ones;
// EAX and EDX are also used by division and wide multiplication, which the allocator knows.
#pragma once
#include "compiler/emitter.h"

namespace vorn::ir {

class Emitter {
public:
    Emitter(Assembler& assembler, ModuleData& data, const Symbols& symbols, const Function& f,
            const Allocation& allocation, const ModuleLabels& labels, LineTable& lines);
    void run();

private:
    struct Loc {
        int reg = none;  // Reg or Xmm number
        Mem mem;         // when not in a register
        bool isReg() const { return reg != none; }
    };

    // places (emitter.cpp)
    Loc loc(int vreg) const;
    bool needsTransferSlot() const;
    void markLine(const Location& loc);
    Mem slotMem(int slot, int32_t disp = 0) const;
    bool sameLoc(const Operand& o, const Loc& l) const;
    Mem memOf(const Address& at);

    // control flow and calls (emitter.cpp)
    void instruction(const Inst& i);
    void failUnless(Cond passed, Trap trap);
    bool fallsInto(int block) const;
    void jumpTo(int block);
    void branchTo(Cond c, int ifTrue, int ifFalse);
    void floatBranch(const Inst& i);
    void ret(const Inst& i);
    void pushArgument(const Operand& o);
    void keepAcrossCall(bool before);
    void call(const Inst& i);

    // ints (emit_operations.cpp)
    Reg intInReg(const Operand& o, Reg scratch);
    void moveIntTo(Reg r, const Operand& o);
    void moveInt(int dst, const Operand& o);
    void storeInt(const Loc& d, Reg r);
    void copyToMemory(const Mem& m, const Operand& o);
    void applyInt(Alu op, Reg r, const Operand& o);
    void applyMul(Reg r, const Operand& o);
    template <class Apply>
    void twoAddressWith(const Inst& i, bool commutes, Apply apply);
    void twoAddress(const Inst& i, Alu op, bool commutes);
    void multiply(const Inst& i);
    void shift(const Inst& i, Shift op);
    void divide(const Inst& i);
    void multiplyHigh(const Inst& i);
    void unaryInt(const Inst& i);
    Cond compareInts(Cond c, Operand a, Operand b);
    void setFromInts(const Inst& i);
    void setFlag(Cond c, int dst);

    // floats (emit_operations.cpp)
    Mem floatConstant(int32_t bits);
    void moveFloatTo(Xmm x, const Operand& o);
    void moveFloat(int dst, const Operand& o);
    void applyFloat(SseOp op, Xmm x, const Operand& o);
    void floatArithmetic(const Inst& i, SseOp op);
    void floatSquareRoot(const Inst& i);
    void floatSign(const Inst& i);
    Cond compareFloats(Cond language, const Operand& a, const Operand& b);
    void setFromFloats(const Inst& i);
    void intToFloat(const Inst& i);
    void floatToInt(const Inst& i);

    // memory (emit_operations.cpp)
    void loadFrom(const Inst& i);
    void storeTo(const Inst& i);
    void leaOf(const Inst& i);

    Assembler& a_;
    ModuleData& data_;
    const Symbols& symbols_;
    const Function& f_;
    const Allocation& allocation_;
    const ModuleLabels& labels_;
    LineTable& lines_;
    int frame_ = 0;     // bytes of slots below the saved registers
    std::vector<int32_t> slotOffsets_;
    Mem transferSlot_;  // floats between the x87 and SSE
    std::vector<Label> blockLabels_;
    size_t at_ = 0;     // the place in the layout of the block being emitted
    std::vector<int> positions_;  // of each block in the layout, none when left out
    int index_ = 0;     // the number of the instruction being emitted, in layout order
};

}  // namespace vorn::ir
