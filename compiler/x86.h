// A small encoder for the 32-bit x86 instructions the code generator uses. It writes machine code into a
// buffer, binds labels, patches jumps, and records the relocations the module image carries: relative
// fields (calls to runtime symbols, holding -4) and absolute fields (addresses of module data, holding 0).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

enum Reg { EAX = 0, ECX = 1, EDX = 2, EBX = 3, ESP = 4, EBP = 5, ESI = 6, EDI = 7, NoReg = -1 };

enum Cond {
    CondO = 0, CondNO = 1, CondB = 2, CondAE = 3, CondE = 4, CondNE = 5, CondBE = 6, CondA = 7,
    CondS = 8, CondNS = 9, CondP = 10, CondNP = 11, CondL = 12, CondGE = 13, CondLE = 14, CondG = 15,
};

inline Cond negate(Cond c) { return static_cast<Cond>(c ^ 1); }

// A memory operand: [base + index*scale + disp], or the address of a module symbol (absolute relocation).
struct Mem {
    Reg base = NoReg;
    Reg index = NoReg;
    int scale = 1;
    int32_t disp = 0;
    std::string symbol;  // when set: [symbol], no base or index

    static Mem at(Reg base, int32_t disp = 0) { return Mem{base, NoReg, 1, disp, {}}; }
    static Mem indexed(Reg base, Reg index, int scale, int32_t disp = 0) { return Mem{base, index, scale, disp, {}}; }
    static Mem symbolic(const std::string& name) { return Mem{NoReg, NoReg, 1, 0, name}; }
};

struct Relocation {
    std::string symbol;
    uint32_t offset;
};

using Label = int;

enum class Alu { Add = 0, Or = 1, And = 4, Sub = 5, Xor = 6, Cmp = 7 };
enum class Shift { Shl = 4, Shr = 5, Sar = 7 };
enum class SseOp { Sqrt = 0x51, Add = 0x58, Mul = 0x59, Sub = 0x5C, Div = 0x5E };

// SSE registers, by number: XMM0 is the float accumulator, XMM1 a scratch register.
using Xmm = int;
constexpr Xmm XMM0 = 0, XMM1 = 1;

class Assembler {
public:
    std::vector<uint8_t>& code() { return code_; }
    uint32_t here() const { return static_cast<uint32_t>(code_.size()); }
    const std::vector<Relocation>& relative() const { return relative_; }
    const std::vector<Relocation>& absolute() const { return absolute_; }

    Label newLabel();
    void bind(Label label);
    uint32_t labelOffset(Label label) const { return static_cast<uint32_t>(labels_[static_cast<size_t>(label)]); }
    // Patches every jump to a label; call once all labels are bound.
    void resolveLabels();

    void movRegReg(Reg dst, Reg src);
    void movRegMem(Reg dst, const Mem& src);
    void movMemReg(const Mem& dst, Reg src);
    void movRegImm(Reg dst, int32_t value);
    void movMemImm(const Mem& dst, int32_t value);
    void movRegSymbol(Reg dst, const std::string& symbol);  // the address of a module or runtime symbol
    void lea(Reg dst, const Mem& src);
    void movzxByte(Reg dst, Reg srcByte);

    void push(Reg reg);
    void push(const Mem& mem);
    void pushImm(int32_t value);
    void pushSymbol(const std::string& symbol);  // the address of a module or runtime symbol
    void pop(Reg reg);
    void pop(const Mem& mem);

    void alu(Alu op, Reg dst, Reg src);
    void alu(Alu op, Reg dst, const Mem& src);
    void alu(Alu op, Reg dst, int32_t value);
    void aluMemImm(Alu op, const Mem& dst, int32_t value);
    void alu(Alu op, const Mem& dst, Reg src);
    void test(Reg a, Reg b);
    void imul(Reg dst, Reg src);
    void imul(Reg dst, const Mem& src);
    void imulImm(Reg dst, Reg src, int32_t value);
    void imulImm(Reg dst, const Mem& src, int32_t value);
    void imulWide(Reg src);  // EDX:EAX = EAX * src, signed
    void shiftImm(Shift op, Reg reg, int count);
    void cdq();
    void idiv(Reg divisor);
    void neg(Reg reg);
    void notReg(Reg reg);
    void shiftCl(Shift op, Reg reg);
    void shiftCl(Shift op, const Mem& mem);
    void setcc(Cond cond, Reg byteReg);      // the low byte: AL, CL, DL or BL
    void setccHigh(Cond cond, Reg byteReg);  // the second byte: AH, CH, DH or BH
    void aluLowHigh(Alu op, Reg reg);        // low byte op= second byte, e.g. and cl, ch

    void jmp(Label label);
    void jcc(Cond cond, Label label);
    void call(Label label);
    void callSymbol(const std::string& symbol);  // a runtime symbol, through a relative relocation
    void ret();

    // Scalar single-precision SSE.
    void movssLoad(Xmm dst, const Mem& src);
    void movssStore(const Mem& dst, Xmm src);
    void movssReg(Xmm dst, Xmm src);  // copies the whole register
    void sse(SseOp op, Xmm dst, const Mem& src);
    void sse(SseOp op, Xmm dst, Xmm src);
    void ucomiss(Xmm a, Xmm b);
    void ucomiss(Xmm a, const Mem& b);
    void cvtsi2ss(Xmm dst, Reg src);
    void cvtsi2ss(Xmm dst, const Mem& src);
    void cvtss2si(Reg dst, Xmm src);
    void cvtss2si(Reg dst, const Mem& src);
    void xorps(Xmm dst, Xmm src);
    void movdToXmm(Xmm dst, Reg src);
    void movdFromXmm(Reg dst, Xmm src);
    void ldmxcsr(const Mem& src);

    void fld(const Mem& mem);
    void fstp(const Mem& mem);

private:
    void byte(uint8_t b) { code_.push_back(b); }
    void dword(uint32_t v);
    void modrm(int regField, const Mem& mem);
    void modrmReg(int regField, Reg rm) { byte(static_cast<uint8_t>(0xC0 | (regField << 3) | rm)); }
    void jumpField(Label label);

    std::vector<uint8_t> code_;
    std::vector<int64_t> labels_;
    std::vector<std::pair<uint32_t, Label>> fixups_;  // rel32 fields and their labels
    std::vector<Relocation> relative_;
    std::vector<Relocation> absolute_;
};

}  // namespace vorn
