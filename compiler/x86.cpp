/*
 * Encodes each instruction by appending its opcode bytes to code_, then a ModRM byte from modrm
 * (memory operand) or modrmReg (register operand), then any immediate. Jumps to labels leave a
 * zero rel32 field that is recorded in fixups_, and resolveLabels fills these fields in later, so
 * a label can be used before it is bound. A symbol operand records an absolute relocation and a
 * call to a symbol records a relative one. Each relocation holds the offset of its 4-byte field,
 * not the offset of the instruction.
 */
#include "compiler/x86.h"

#include <cstring>

namespace vorn {

// Tells whether v fits the sign-extended 8-bit immediate and displacement forms: -128 and 127 do,
// 128 does not.
static bool fitsByte(int32_t v) { return v >= -128 && v <= 127; }

void Assembler::dword(uint32_t v) {
    // Writes the value in little-endian order, so 0x11223344 becomes the bytes 44 33 22 11.
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
}

// ModRM (and SIB) for a memory operand.
void Assembler::modrm(int regField, const Mem& m) {
    // The register number, or the opcode extension, goes in bits 3 to 5 of ModRM.
    int reg = regField << 3;
    // A symbol, or an operand with neither base nor index, uses mod 00 with r/m 101, which in
    // 32-bit mode means a bare 32-bit displacement. A symbol's field is written as 0 and gets an
    // absolute relocation, taken after the ModRM byte so that it points at the field.
    if (!m.symbol.empty() || (m.base == NoReg && m.index == NoReg)) {
        byte(static_cast<uint8_t>(0x05 | reg));
        if (!m.symbol.empty()) absolute_.push_back({m.symbol, here()});
        dword(m.symbol.empty() ? static_cast<uint32_t>(m.disp) : 0);
        return;
    }
    // Mod 0 has no displacement, mod 1 an 8-bit one and mod 2 a 32-bit one. EBP as base cannot use
    // mod 0, because that pattern means a bare displacement, so [ebp] gets mod 1 with a zero byte.
    // With EBX as base, disp 8 gives mod 1 and disp 200 gives mod 2.
    int mod = (m.disp == 0 && m.base != EBP) ? 0 : fitsByte(m.disp) ? 1 : 2;
    // An r/m value of 100 means a SIB byte follows, so ESP as base, or any index, needs the SIB
    // form.
    if (m.index == NoReg && m.base != ESP) {
        byte(static_cast<uint8_t>((mod << 6) | reg | m.base));
    } else {
        // Scales 2, 4 and 8 map to 1, 2 and 3, and every other scale is encoded as factor 1.
        int scaleBits = m.scale == 8 ? 3 : m.scale == 4 ? 2 : m.scale == 2 ? 1 : 0;
        // An index field of 100 in SIB means no index, which is how [esp+disp] gets encoded.
        int index = m.index == NoReg ? 4 : m.index;
        byte(static_cast<uint8_t>((mod << 6) | reg | 4));
        byte(static_cast<uint8_t>((scaleBits << 6) | (index << 3) | m.base));
    }
    if (mod == 1) byte(static_cast<uint8_t>(m.disp));
    if (mod == 2) dword(static_cast<uint32_t>(m.disp));
}

// Labels start unbound (-1) and are numbered by their position in labels_.
Label Assembler::newLabel() {
    labels_.push_back(-1);
    return static_cast<Label>(labels_.size() - 1);
}

// Binds the label to the current end of code; resolveLabels reads labels_ only when it runs, so
// the last bind before it wins.
void Assembler::bind(Label label) { labels_[static_cast<size_t>(label)] = here(); }

// Records where the rel32 field starts and writes a placeholder for resolveLabels to overwrite.
void Assembler::jumpField(Label label) {
    fixups_.push_back({here(), label});
    dword(0);
}

void Assembler::resolveLabels() {
    for (auto& [field, label] : fixups_) {
        int64_t target = labels_[static_cast<size_t>(label)];
        // The rel32 value counts from the end of the 4-byte field, which is the end of the
        // instruction for jmp, jcc and call. A field at 10 aimed at a label at 100 gives 100 - 14
        // = 86.
        uint32_t rel = static_cast<uint32_t>(target - static_cast<int64_t>(field + 4));
        std::memcpy(&code_[field], &rel, 4);
    }
    // After clearing, a second call patches only jumps emitted since the first call.
    fixups_.clear();
}

void Assembler::movRegReg(Reg dst, Reg src) {
    // A move from a register to itself emits nothing.
    if (dst == src) return;
    byte(0x8B);
    modrmReg(dst, src);
}
void Assembler::movRegMem(Reg dst, const Mem& src) {
    byte(0x8B);
    modrm(dst, src);
}
void Assembler::movMemReg(const Mem& dst, Reg src) {
    byte(0x89);
    modrm(src, dst);
}
void Assembler::movRegImm(Reg dst, int32_t value) {
    // Zero is loaded with xor reg, reg, which is shorter than B8+r with a dword but, unlike mov,
    // changes the flags.
    if (value == 0) {
        alu(Alu::Xor, dst, dst);
        return;
    }
    // The B8+r form puts the register in the opcode's low three bits.
    byte(static_cast<uint8_t>(0xB8 + dst));
    dword(static_cast<uint32_t>(value));
}
void Assembler::movMemImm(const Mem& dst, int32_t value) {
    byte(0xC7);
    modrm(0, dst);
    dword(static_cast<uint32_t>(value));
}
void Assembler::movRegSymbol(Reg dst, const std::string& symbol) {
    byte(static_cast<uint8_t>(0xB8 + dst));
    // here() taken after the opcode byte is the offset of the address field.
    absolute_.push_back({symbol, here()});
    dword(0);
}
void Assembler::lea(Reg dst, const Mem& src) {
    byte(0x8D);
    modrm(dst, src);
}
void Assembler::movzxByte(Reg dst, Reg srcByte) {
    byte(0x0F);
    byte(0xB6);
    modrmReg(dst, srcByte);
}

void Assembler::push(Reg reg) { byte(static_cast<uint8_t>(0x50 + reg)); }
void Assembler::push(const Mem& mem) {
    byte(0xFF);
    // FF with extension 6 is push r/m32.
    modrm(6, mem);
}
void Assembler::pushImm(int32_t value) {
    // The 6A form pushes a sign-extended byte, so -1 takes two bytes where the 68 form takes five.
    if (fitsByte(value)) {
        byte(0x6A);
        byte(static_cast<uint8_t>(value));
    } else {
        byte(0x68);
        dword(static_cast<uint32_t>(value));
    }
}
void Assembler::pushSymbol(const std::string& symbol) {
    byte(0x68);
    absolute_.push_back({symbol, here()});
    dword(0);
}
void Assembler::pop(Reg reg) { byte(static_cast<uint8_t>(0x58 + reg)); }
void Assembler::pop(const Mem& mem) {
    byte(0x8F);
    modrm(0, mem);
}

void Assembler::alu(Alu op, Reg dst, Reg src) {
    // The Alu values are the x86 group-1 operation numbers, so (op << 3) | 3 is the opcode for op
    // r32, r/m32: Add gives 03, Sub 2B, Cmp 3B.
    byte(static_cast<uint8_t>((static_cast<int>(op) << 3) | 0x03));
    modrmReg(dst, src);
}
void Assembler::alu(Alu op, Reg dst, const Mem& src) {
    byte(static_cast<uint8_t>((static_cast<int>(op) << 3) | 0x03));
    modrm(dst, src);
}
void Assembler::alu(Alu op, Reg dst, int32_t value) {
    // 83 takes a sign-extended byte immediate and 81 a dword; the Alu value goes in the reg field
    // as the opcode extension.
    if (fitsByte(value)) {
        byte(0x83);
        modrmReg(static_cast<int>(op), dst);
        byte(static_cast<uint8_t>(value));
    } else {
        byte(0x81);
        modrmReg(static_cast<int>(op), dst);
        dword(static_cast<uint32_t>(value));
    }
}
void Assembler::aluMemImm(Alu op, const Mem& dst, int32_t value) {
    if (fitsByte(value)) {
        byte(0x83);
        modrm(static_cast<int>(op), dst);
        byte(static_cast<uint8_t>(value));
    } else {
        byte(0x81);
        modrm(static_cast<int>(op), dst);
        dword(static_cast<uint32_t>(value));
    }
}
void Assembler::alu(Alu op, const Mem& dst, Reg src) {
    // Ending in 1 instead of 3 reverses the direction to op r/m32, r32, so the memory operand is
    // the destination.
    byte(static_cast<uint8_t>((static_cast<int>(op) << 3) | 0x01));
    modrm(src, dst);
}
void Assembler::test(Reg a, Reg b) {
    byte(0x85);
    modrmReg(b, a);
}
void Assembler::imul(Reg dst, Reg src) {
    byte(0x0F);
    byte(0xAF);
    modrmReg(dst, src);
}
void Assembler::imul(Reg dst, const Mem& src) {
    byte(0x0F);
    byte(0xAF);
    modrm(dst, src);
}
void Assembler::imulImm(Reg dst, Reg src, int32_t value) {
    if (fitsByte(value)) {
        byte(0x6B);
        modrmReg(dst, src);
        byte(static_cast<uint8_t>(value));
    } else {
        byte(0x69);
        modrmReg(dst, src);
        dword(static_cast<uint32_t>(value));
    }
}
void Assembler::imulImm(Reg dst, const Mem& src, int32_t value) {
    if (fitsByte(value)) {
        byte(0x6B);
        modrm(dst, src);
        byte(static_cast<uint8_t>(value));
    } else {
        byte(0x69);
        modrm(dst, src);
        dword(static_cast<uint32_t>(value));
    }
}
void Assembler::imulWide(Reg src) {
    byte(0xF7);
    modrmReg(5, src);
}
void Assembler::shiftImm(Shift op, Reg reg, int count) {
    byte(0xC1);
    modrmReg(static_cast<int>(op), reg);
    // Only the low five bits of the count are kept, as the processor does for 32-bit shifts, so 33
    // becomes 1.
    byte(static_cast<uint8_t>(count & 31));
}
// cdq sign-extends EAX into EDX, which idiv needs because it divides EDX:EAX.
void Assembler::cdq() { byte(0x99); }
void Assembler::idiv(Reg divisor) {
    byte(0xF7);
    // F7 /7 leaves the quotient in EAX and the remainder in EDX.
    modrmReg(7, divisor);
}
void Assembler::neg(Reg reg) {
    byte(0xF7);
    modrmReg(3, reg);
}
void Assembler::notReg(Reg reg) {
    byte(0xF7);
    modrmReg(2, reg);
}
void Assembler::shiftCl(Shift op, Reg reg) {
    byte(0xD3);
    modrmReg(static_cast<int>(op), reg);
}
void Assembler::shiftCl(Shift op, const Mem& mem) {
    byte(0xD3);
    modrm(static_cast<int>(op), mem);
}
void Assembler::setcc(Cond cond, Reg byteReg) {
    byte(0x0F);
    // The Cond values are the x86 condition codes, so 0F 90+cc is setcc; because of this, negate
    // only has to flip bit 0.
    byte(static_cast<uint8_t>(0x90 + cond));
    modrmReg(0, byteReg);
}
void Assembler::setccHigh(Cond cond, Reg byteReg) {
    byte(0x0F);
    byte(static_cast<uint8_t>(0x90 + cond));
    // In byte-register encoding, numbers 4 to 7 name AH, CH, DH and BH, so EAX + 4 is AH; only EAX
    // to EBX have such a byte.
    modrmReg(0, static_cast<Reg>(byteReg + 4));
}
void Assembler::aluLowHigh(Alu op, Reg reg) {
    byte(static_cast<uint8_t>(static_cast<int>(op) << 3));  // op r/m8, r8
    // reg + 4 in the reg field names the second byte, and reg in r/m names the low byte, which is
    // the destination.
    modrmReg(reg + 4, reg);
}

void Assembler::jmp(Label label) {
    byte(0xE9);
    jumpField(label);
}
void Assembler::jcc(Cond cond, Label label) {
    byte(0x0F);
    // 0F 80+cc is the near conditional jump with a rel32 field.
    byte(static_cast<uint8_t>(0x80 + cond));
    jumpField(label);
}
void Assembler::call(Label label) {
    byte(0xE8);
    jumpField(label);
}
void Assembler::callSymbol(const std::string& symbol) {
    byte(0xE8);
    relative_.push_back({symbol, here()});
    // Relative relocation fields are written holding -4, and absolute ones holding 0.
    dword(static_cast<uint32_t>(-4));
}
void Assembler::ret() { byte(0xC3); }

void Assembler::movssLoad(Xmm dst, const Mem& src) {
    byte(0xF3), byte(0x0F), byte(0x10);
    modrm(dst, src);
}
void Assembler::movssStore(const Mem& dst, Xmm src) {
    byte(0xF3), byte(0x0F), byte(0x11);
    modrm(src, dst);
}
// A whole-register copy (movaps): unlike movss between registers it does not wait for the destination's
// old value.
void Assembler::movssReg(Xmm dst, Xmm src) {
    if (dst == src) return;
    byte(0x0F), byte(0x28);
    // The Xmm number is cast to Reg only to place that register number in the r/m field.
    modrmReg(dst, static_cast<Reg>(src));
}
void Assembler::sse(SseOp op, Xmm dst, const Mem& src) {
    byte(0xF3), byte(0x0F), byte(static_cast<uint8_t>(op));
    modrm(dst, src);
}
void Assembler::sse(SseOp op, Xmm dst, Xmm src) {
    byte(0xF3), byte(0x0F), byte(static_cast<uint8_t>(op));
    modrmReg(dst, static_cast<Reg>(src));
}
void Assembler::ucomiss(Xmm a, Xmm b) {
    byte(0x0F), byte(0x2E);
    modrmReg(a, static_cast<Reg>(b));
}
void Assembler::ucomiss(Xmm a, const Mem& b) {
    byte(0x0F), byte(0x2E);
    modrm(a, b);
}
void Assembler::cvtsi2ss(Xmm dst, Reg src) {
    byte(0xF3), byte(0x0F), byte(0x2A);
    modrmReg(dst, src);
}
void Assembler::cvtsi2ss(Xmm dst, const Mem& src) {
    byte(0xF3), byte(0x0F), byte(0x2A);
    modrm(dst, src);
}
void Assembler::cvtss2si(Reg dst, Xmm src) {
    byte(0xF3), byte(0x0F), byte(0x2D);
    modrmReg(dst, static_cast<Reg>(src));
}
void Assembler::cvtss2si(Reg dst, const Mem& src) {
    byte(0xF3), byte(0x0F), byte(0x2D);
    modrm(dst, src);
}
void Assembler::xorps(Xmm dst, Xmm src) {
    byte(0x0F), byte(0x57);
    modrmReg(dst, static_cast<Reg>(src));
}
void Assembler::movdToXmm(Xmm dst, Reg src) {
    byte(0x66), byte(0x0F), byte(0x6E);
    modrmReg(dst, src);
}
void Assembler::movdFromXmm(Reg dst, Xmm src) {
    byte(0x66), byte(0x0F), byte(0x7E);
    // This form takes the XMM register in the reg field and the general register in r/m, the
    // reverse of movdToXmm.
    modrmReg(src, dst);
}
void Assembler::ldmxcsr(const Mem& src) {
    byte(0x0F), byte(0xAE);
    // 0F AE /2 loads MXCSR from the 32-bit memory operand.
    modrm(2, src);
}

void Assembler::fld(const Mem& mem) {
    byte(0xD9);
    // D9 /0 pushes a 32-bit float onto the x87 stack, and D9 /3 in fstp stores it and pops.
    modrm(0, mem);
}
void Assembler::fstp(const Mem& mem) {
    byte(0xD9);
    modrm(3, mem);
}

}  // namespace vorn
