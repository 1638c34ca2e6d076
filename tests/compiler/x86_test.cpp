// The encoder's bytes for each instruction form the code generator uses, as a disassembler reads them.
#include <gtest/gtest.h>

#include <functional>

#include "compiler/x86.h"

namespace {

using vorn::Assembler;
using vorn::Mem;

// One instruction form to check. The text only labels a failure, emit writes the form into an
// assembler, and bytes must equal the whole output exactly, so an extra prefix or trailing byte
// fails the row.
struct Encoding {
    const char* instruction;
    std::function<void(Assembler&)> emit;
    std::vector<uint8_t> bytes;
};

// Several rows pin down an encoding choice rather than just the form. [ebp+0] keeps a zero disp8
// because mod 00 with an EBP base would mean an absolute disp32 instead, and an ESP base always
// needs the SIB byte 0x24. Displacements and immediates outside -128..127 take four bytes: -400
// becomes 70 FE FF FF, and cmp eax, 1000 uses 0x81 with E8 03 00 00, while sub esp, 16 fits the
// sign-extended 0x83 form. movRegImm with 0 is expected to come out as xor eax, eax, and movssReg
// as movaps.
const Encoding encodings[] = {
    {"mov eax, [ebp-8]", [](Assembler& a) { a.movRegMem(vorn::EAX, Mem::at(vorn::EBP, -8)); }, {0x8B, 0x45, 0xF8}},
    {"mov [esp+4], ecx", [](Assembler& a) { a.movMemReg(Mem::at(vorn::ESP, 4), vorn::ECX); }, {0x89, 0x4C, 0x24, 0x04}},
    {"mov eax, [ebp+0]", [](Assembler& a) { a.movRegMem(vorn::EAX, Mem::at(vorn::EBP)); }, {0x8B, 0x45, 0x00}},
    {"mov eax, [esp]", [](Assembler& a) { a.movRegMem(vorn::EAX, Mem::at(vorn::ESP)); }, {0x8B, 0x04, 0x24}},
    {"mov edx, [eax+ecx*4+12]", [](Assembler& a) { a.movRegMem(vorn::EDX, Mem::indexed(vorn::EAX, vorn::ECX, 4, 12)); },
     {0x8B, 0x54, 0x88, 0x0C}},
    {"mov eax, [ebp-400]", [](Assembler& a) { a.movRegMem(vorn::EAX, Mem::at(vorn::EBP, -400)); },
     {0x8B, 0x85, 0x70, 0xFE, 0xFF, 0xFF}},
    {"mov eax, 0x12345678", [](Assembler& a) { a.movRegImm(vorn::EAX, 0x12345678); }, {0xB8, 0x78, 0x56, 0x34, 0x12}},
    {"xor eax, eax (mov eax, 0)", [](Assembler& a) { a.movRegImm(vorn::EAX, 0); }, {0x33, 0xC0}},
    {"mov dword [esp+8], 1000", [](Assembler& a) { a.movMemImm(Mem::at(vorn::ESP, 8), 1000); },
     {0xC7, 0x44, 0x24, 0x08, 0xE8, 0x03, 0x00, 0x00}},
    {"lea eax, [ecx+eax*4]", [](Assembler& a) { a.lea(vorn::EAX, Mem::indexed(vorn::ECX, vorn::EAX, 4)); }, {0x8D, 0x04, 0x81}},
    {"movzx eax, al", [](Assembler& a) { a.movzxByte(vorn::EAX, vorn::EAX); }, {0x0F, 0xB6, 0xC0}},
    {"mov ebx, eax", [](Assembler& a) { a.movRegReg(vorn::EBX, vorn::EAX); }, {0x8B, 0xD8}},
    {"add eax, ecx", [](Assembler& a) { a.alu(vorn::Alu::Add, vorn::EAX, vorn::ECX); }, {0x03, 0xC1}},
    {"sub esp, 16", [](Assembler& a) { a.alu(vorn::Alu::Sub, vorn::ESP, 16); }, {0x83, 0xEC, 0x10}},
    {"and esp, -16", [](Assembler& a) { a.alu(vorn::Alu::And, vorn::ESP, -16); }, {0x83, 0xE4, 0xF0}},
    {"cmp eax, 1000", [](Assembler& a) { a.alu(vorn::Alu::Cmp, vorn::EAX, 1000); }, {0x81, 0xF8, 0xE8, 0x03, 0x00, 0x00}},
    {"cmp eax, [ebp-4]", [](Assembler& a) { a.alu(vorn::Alu::Cmp, vorn::EAX, Mem::at(vorn::EBP, -4)); }, {0x3B, 0x45, 0xFC}},
    {"add dword [ebp-20], 1", [](Assembler& a) { a.aluMemImm(vorn::Alu::Add, Mem::at(vorn::EBP, -20), 1); },
     {0x83, 0x45, 0xEC, 0x01}},
    {"imul eax, ecx", [](Assembler& a) { a.imul(vorn::EAX, vorn::ECX); }, {0x0F, 0xAF, 0xC1}},
    {"imul eax, [ebp-4]", [](Assembler& a) { a.imul(vorn::EAX, Mem::at(vorn::EBP, -4)); }, {0x0F, 0xAF, 0x45, 0xFC}},
    {"imul eax, eax, 10", [](Assembler& a) { a.imulImm(vorn::EAX, vorn::EAX, 10); }, {0x6B, 0xC0, 0x0A}},
    {"cdq", [](Assembler& a) { a.cdq(); }, {0x99}},
    {"idiv ecx", [](Assembler& a) { a.idiv(vorn::ECX); }, {0xF7, 0xF9}},
    {"neg eax", [](Assembler& a) { a.neg(vorn::EAX); }, {0xF7, 0xD8}},
    {"not eax", [](Assembler& a) { a.notReg(vorn::EAX); }, {0xF7, 0xD0}},
    {"shl eax, cl", [](Assembler& a) { a.shiftCl(vorn::Shift::Shl, vorn::EAX); }, {0xD3, 0xE0}},
    {"sar eax, cl", [](Assembler& a) { a.shiftCl(vorn::Shift::Sar, vorn::EAX); }, {0xD3, 0xF8}},
    {"shr eax, cl", [](Assembler& a) { a.shiftCl(vorn::Shift::Shr, vorn::EAX); }, {0xD3, 0xE8}},
    {"setne al", [](Assembler& a) { a.setcc(vorn::CondNE, vorn::EAX); }, {0x0F, 0x95, 0xC0}},
    {"setp cl", [](Assembler& a) { a.setcc(vorn::CondP, vorn::ECX); }, {0x0F, 0x9A, 0xC1}},
    {"test eax, eax", [](Assembler& a) { a.test(vorn::EAX, vorn::EAX); }, {0x85, 0xC0}},
    {"push ebp; pop ebp; ret", [](Assembler& a) { a.push(vorn::EBP), a.pop(vorn::EBP), a.ret(); }, {0x55, 0x5D, 0xC3}},
    {"movss xmm0, [ebp-8]", [](Assembler& a) { a.movssLoad(vorn::XMM0, Mem::at(vorn::EBP, -8)); }, {0xF3, 0x0F, 0x10, 0x45, 0xF8}},
    {"movss [esp], xmm0", [](Assembler& a) { a.movssStore(Mem::at(vorn::ESP), vorn::XMM0); }, {0xF3, 0x0F, 0x11, 0x04, 0x24}},
    {"movaps xmm2, xmm0", [](Assembler& a) { a.movssReg(2, vorn::XMM0); }, {0x0F, 0x28, 0xD0}},
    {"addss xmm0, xmm3", [](Assembler& a) { a.sse(vorn::SseOp::Add, vorn::XMM0, 3); }, {0xF3, 0x0F, 0x58, 0xC3}},
    {"mulss xmm0, [ebp-12]", [](Assembler& a) { a.sse(vorn::SseOp::Mul, vorn::XMM0, Mem::at(vorn::EBP, -12)); },
     {0xF3, 0x0F, 0x59, 0x45, 0xF4}},
    {"subss xmm1, xmm0", [](Assembler& a) { a.sse(vorn::SseOp::Sub, vorn::XMM1, vorn::XMM0); }, {0xF3, 0x0F, 0x5C, 0xC8}},
    {"divss xmm0, xmm1", [](Assembler& a) { a.sse(vorn::SseOp::Div, vorn::XMM0, vorn::XMM1); }, {0xF3, 0x0F, 0x5E, 0xC1}},
    {"ucomiss xmm0, xmm1", [](Assembler& a) { a.ucomiss(vorn::XMM0, vorn::XMM1); }, {0x0F, 0x2E, 0xC1}},
    {"ucomiss xmm1, [esp]", [](Assembler& a) { a.ucomiss(vorn::XMM1, Mem::at(vorn::ESP)); }, {0x0F, 0x2E, 0x0C, 0x24}},
    {"cvtsi2ss xmm0, eax", [](Assembler& a) { a.cvtsi2ss(vorn::XMM0, vorn::EAX); }, {0xF3, 0x0F, 0x2A, 0xC0}},
    {"cvtsi2ss xmm1, [ebp-4]", [](Assembler& a) { a.cvtsi2ss(vorn::XMM1, Mem::at(vorn::EBP, -4)); },
     {0xF3, 0x0F, 0x2A, 0x4D, 0xFC}},
    {"cvtss2si eax, xmm0", [](Assembler& a) { a.cvtss2si(vorn::EAX, vorn::XMM0); }, {0xF3, 0x0F, 0x2D, 0xC0}},
    {"xorps xmm3, xmm3", [](Assembler& a) { a.xorps(3, 3); }, {0x0F, 0x57, 0xDB}},
    {"movd eax, xmm0", [](Assembler& a) { a.movdFromXmm(vorn::EAX, vorn::XMM0); }, {0x66, 0x0F, 0x7E, 0xC0}},
    {"movd xmm0, eax", [](Assembler& a) { a.movdToXmm(vorn::XMM0, vorn::EAX); }, {0x66, 0x0F, 0x6E, 0xC0}},
    {"fld dword [ebp-8]", [](Assembler& a) { a.fld(Mem::at(vorn::EBP, -8)); }, {0xD9, 0x45, 0xF8}},
    {"fstp dword [esp]", [](Assembler& a) { a.fstp(Mem::at(vorn::ESP)); }, {0xD9, 0x1C, 0x24}},
};

// A fresh Assembler per row keeps the bytes of earlier rows out of the comparison. Streaming the
// instruction text names the failing row in the report.
TEST(X86Encoder, EachFormEncodesAsTheProcessorReadsIt) {
    for (const Encoding& e : encodings) {
        Assembler a;
        e.emit(a);
        EXPECT_EQ(a.code(), e.bytes) << e.instruction;
    }
}

TEST(X86Encoder, SymbolsBecomeRelocationsWithTheirAddends) {
    Assembler a;
    a.movRegMem(vorn::EAX, Mem::symbolic("_vscore"));  // 8B 05 [abs]
    a.callSymbol("__vnStrLoad");                       // E8 [rel]
    a.movRegSymbol(vorn::ECX, "__DATA");               // B9 [abs]
    // There are two absolute records and one relative record, kept in emission order. Each offset
    // is where the record's four-byte field starts, right after the opcode bytes: 2 after 8B 05, 7
    // after the E8 at 6, and 12 after the B9 at 11.
    ASSERT_EQ(a.absolute().size(), 2u);
    ASSERT_EQ(a.relative().size(), 1u);
    EXPECT_EQ(a.absolute()[0].symbol, "_vscore");
    EXPECT_EQ(a.absolute()[0].offset, 2u);
    EXPECT_EQ(a.relative()[0].symbol, "__vnStrLoad");
    EXPECT_EQ(a.relative()[0].offset, 7u);
    EXPECT_EQ(a.absolute()[1].offset, 12u);
    // The absolute fields stay zero. The call's field already holds -4 (FC FF FF FF) because the
    // processor measures a rel32 from the end of its four-byte field, which lies four bytes past
    // the offset the relocation records.
    std::vector<uint8_t> expected = {0x8B, 0x05, 0, 0, 0, 0, 0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0xB9, 0, 0, 0, 0};
    EXPECT_EQ(a.code(), expected);
}

TEST(X86Encoder, JumpsReachTheirLabelsForwardAndBack) {
    Assembler a;
    // Both labels exist before any branch uses them, so jcc can name end before it is bound. Every
    // branch here is expected in its long rel32 form, even where a short jump would reach.
    vorn::Label top = a.newLabel(), end = a.newLabel();
    a.bind(top);
    a.jcc(vorn::CondE, end);  // 0F 84 rel32 at 0
    a.jmp(top);               // E9 rel32 at 6
    a.bind(end);              // 11
    a.call(top);              // E8 rel32 at 11
    // Displacements are written only here, once every label is bound. Each one is the target minus
    // the end of its instruction: jcc gives 11 - 6 = 5, jmp gives 0 - 11 = -11 (F5 FF FF FF), and
    // call gives 0 - 16 = -16 (F0 FF FF FF).
    a.resolveLabels();
    std::vector<uint8_t> expected = {0x0F, 0x84, 5, 0, 0, 0, 0xE9, 0xF5, 0xFF, 0xFF, 0xFF, 0xE8, 0xF0, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(a.code(), expected);
}

}  // namespace
