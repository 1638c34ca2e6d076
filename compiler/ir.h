// The back end's intermediate form: one function at a time as basic blocks of three-address instructions
// over virtual registers (an unlimited supply of int and float values). The lowering writes it from the
// checked tree, the optimiser rewrites it, the register allocator gives every virtual register a machine
// register or a frame slot, and the emitter turns it into x86 code.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "compiler/ast.h"
#include "compiler/x86.h"

namespace vorn::ir {

// The class of a value: int covers everything 32-bit that lives in general registers (ints, strings,
// objects, addresses); float is an IEEE single in an SSE register.
enum class Cls : uint8_t { Int, Float };

constexpr int none = -1;

inline uint32_t floatBitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// A source operand: a virtual register, a 32-bit constant (a float's bits for a float operand), the
// address of a module or runtime symbol, or the address of a frame slot.
struct Operand {
    enum Kind : uint8_t { None, Reg, Imm, Symbol, Frame } kind = None;
    int32_t value = 0;

    static Operand reg(int v) { return {Reg, v}; }
    static Operand imm(int32_t v) { return {Imm, v}; }
    static Operand symbol(int s) { return {Symbol, s}; }
    static Operand frame(int slot) { return {Frame, slot}; }
    bool isReg() const { return kind == Reg; }
    bool isImm() const { return kind == Imm; }
    bool operator==(const Operand& o) const { return kind == o.kind && value == o.value; }
};

// A memory operand: [base + index * scale + disp] over virtual registers, [symbol + disp], or
// [frame slot + disp].
struct Address {
    enum Kind : uint8_t { Reg, Symbol, Frame } kind = Reg;
    int base = none;   // virtual register, symbol or frame slot
    int index = none;  // virtual register
    uint8_t scale = 1;
    int32_t disp = 0;

    static Address at(int base, int32_t disp = 0) { return {Reg, base, none, 1, disp}; }
    static Address indexed(int base, int index, uint8_t scale) { return {Reg, base, index, scale, 0}; }
    static Address symbol(int s, int32_t disp = 0) { return {Symbol, s, none, 1, disp}; }
    static Address frame(int slot, int32_t disp = 0) { return {Frame, slot, none, 1, disp}; }
};

enum class Op : uint8_t {
    // dst = a
    Mov,
    // dst = a op b (int)
    Add, Sub, Mul, And, Or, Xor, Shl, Shr, Sar,
    // dst = a / b truncating, a Mod b: a divisor of -1 negates (gives 0), a divisor of 0 faults
    Div, Mod,
    // dst = the high 32 bits of the signed product a * b (b a constant)
    MulHigh,
    // dst = op a (int)
    Neg, Not,
    // dst = (a cond b) ? 1 : 0, ints (signed conditions) or floats (unordered is false except for <>)
    Set, FSet,
    // dst = a op b, dst = op a (float)
    FAdd, FSub, FMul, FDiv, FNeg, FAbs, FSqrt,
    // conversions: int to float; float to int rounded to nearest even
    IntToFloat, FloatToInt,
    // dst = [mem]; [mem] = a; dst = the address mem
    Load, Store, Lea,
    // dst = callee(args...): a runtime symbol or a program function
    Call,
    // debug checks, ending the run through a failure routine: unsigned a < b; a != 0; overflow-checked
    // dst = a * b and dst = a + b
    CheckBelow, CheckNonZero, MulChecked, AddChecked,
    // a statement starts here (its source line, for reports of where code came from)
    Line,
    // terminators: goto target; if (a cond b) target else other (int or float compare); leave the function
    // with a (none for the main program); Gosub target returning to other; Return from a Gosub
    Jump, Branch, FBranch, Ret, Gosub, GosubRet,
};

// The failure routines a debug check ends in.
enum class Trap : uint8_t { ArrayBounds, VectorBounds, NullObject };

struct Inst {
    Op op = Op::Mov;
    Cls cls = Cls::Int;   // of the result, or of the value stored or compared
    Cond cond = CondE;    // Set, FSet, Branch, FBranch; the language's comparison, see emit
    Trap trap = Trap::ArrayBounds;
    int dst = none;
    Operand a, b;
    Address mem;          // Load, Store, Lea
    int target = none;    // Jump, Branch, Gosub: a block; Call: a callee; Line: the line
    int other = none;     // Branch: the block when false; Gosub: the block it returns to
    std::vector<Operand> args;  // Call, in order; Call's cls is the result's (dst none: no result)

    bool isTerminator() const { return op >= Op::Jump; }
};

// Calls f(v) for every virtual register an instruction reads (f may change v).
template <class I, class F>
void forEachUse(I& inst, F f) {
    auto operand = [&](auto& o) {
        if (o.kind == Operand::Reg) f(o.value);
    };
    operand(inst.a);
    operand(inst.b);
    if ((inst.op == Op::Load || inst.op == Op::Store || inst.op == Op::Lea) && inst.mem.kind == Address::Reg) {
        f(inst.mem.base);
        if (inst.mem.index != none) f(inst.mem.index);
    }
    for (auto& o : inst.args) operand(o);
}

// Where a call goes: a symbol of the runtime (or of the module) or a program function.
struct Callee {
    int symbol = none;              // a symbol id
    const FunctionDecl* function = nullptr;
    bool floatResult = false;
};

struct Block {
    std::vector<Inst> insts;
    int loopDepth = 0;   // how many loops of the source hold it: the weight of its uses
    std::vector<int> successors, predecessors;
};

// A frame slot: a 4-byte place in the function's frame, below EBP, or an incoming argument above it.
struct FrameSlot {
    int param = none;  // the argument's index, or none for a slot of the frame itself
};

struct Function {
    const FunctionDecl* decl = nullptr;
    std::vector<Block> blocks;      // block 0 is the entry
    std::vector<int> layout;        // the order of the blocks in the code, the entry first
    std::vector<Cls> vregs;         // the class of each virtual register
    std::vector<int> homes;         // per virtual register: a frame slot that already holds it, or none
    std::vector<FrameSlot> slots;
    std::vector<Callee> callees;
    std::vector<Location> lines;                          // of the Line instructions
    std::string mainFile;                                 // the file of a location without one
    std::vector<std::pair<const LabelDecl*, int>> labels;  // the source's labels and their blocks

    int newVreg(Cls cls) {
        vregs.push_back(cls);
        homes.push_back(none);
        return static_cast<int>(vregs.size() - 1);
    }
    int newSlot(int param = none) {
        slots.push_back({param});
        return static_cast<int>(slots.size() - 1);
    }
    // Fills in successors and predecessors from the terminators.
    void linkBlocks();
};

// The optimised bodies of the small functions whose calls may take the body in place of the call
// (inline.cpp).
using InlineBodies = std::map<const FunctionDecl*, Function>;

// Symbols by name, shared by every function of the program.
class Symbols {
public:
    int id(const std::string& name);
    const std::string& name(int id) const { return names_[static_cast<size_t>(id)]; }

private:
    std::vector<std::string> names_;
    std::map<std::string, int> ids_;
};

// The registers every virtual register gets: a machine register (a Reg, or an Xmm for floats), or a frame
// slot when it has none.
struct Allocation {
    struct Place {
        int reg = none;   // Reg or Xmm number
        int slot = none;  // frame slot: where it lives without a register, or where it waits during calls
    };
    std::vector<Place> places;
    std::vector<Reg> savedRegisters;  // the preserved registers the function uses
    // By the number of a call instruction (in layout order): the virtual registers whose registers the call
    // destroys, stored to their slots before it and loaded after.
    std::map<int, std::vector<int>> savedAroundCalls;
};

}  // namespace vorn::ir

namespace vorn {
class ModuleData;
}

namespace vorn::ir {

// The phases, in order (optimize.h has the optimiser, emitter.h the emitter). Lowering checks nothing:
// the tree is checked. A call that will take its callee's body from bodies is left a plain call.
Function lowerFunction(Program& program, FunctionDecl& f, Symbols& symbols, const CompileOptions& options,
                       ModuleData& data, const InlineBodies* bodies = nullptr);
// Without optimize every virtual register gets a frame slot.
Allocation allocateRegisters(Function& f, bool optimize);

}  // namespace vorn::ir
