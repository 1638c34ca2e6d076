// Constant folding. A folded operator must give exactly what the generated code would give at run time:
// 32-bit wrapping integers, single-precision floats, rounding to nearest even, the runtime's number texts.
// Operators whose run-time result comes from a library routine (^, float Mod) are left to run time.
#include <cmath>
#include <cstring>

#include "compiler/ast.h"
#include "core/rt_string.h"

namespace vorn {

namespace {

Node* intLiteral(Program& p, const Location& loc, uint32_t value) {
    Node* n = p.newNode(NodeKind::IntLit, loc);
    n->setType(Type::of(Kind::Int));
    n->intValue = static_cast<int32_t>(value);
    return n;
}

Node* floatLiteral(Program& p, const Location& loc, float value) {
    Node* n = p.newNode(NodeKind::FloatLit, loc);
    n->setType(Type::of(Kind::Float));
    n->floatValue = value;
    return n;
}

Node* stringLiteral(Program& p, const Location& loc, const std::string& text) {
    Node* n = p.newNode(NodeKind::StrLit, loc);
    n->setType(Type::of(Kind::String));
    n->name = p.keep(text);
    return n;
}

// The x87 conversion in the run's rounding mode: nearest, ties to even; out of range gives 0x80000000.
int32_t roundToInt(float value) {
    // The negated range test also sends NaN to INT32_MIN, since every comparison with NaN is
    // false; 2147483648.0f fails the upper bound and gives INT32_MIN too. std::nearbyint uses the
    // current rounding mode, which by default is to nearest with ties to even, so 2.5f gives 2 and
    // 3.5f gives 4.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(value)));
}

// Single precision, whatever precision the compiler's own arithmetic uses.
float single(double value) {
    // The volatile store forces the value into a real float, dropping any extra precision the host
    // keeps in registers.
    volatile float f = static_cast<float>(value);
    return f;
}

// Bytes are compared over the shared prefix first, and a prefix sorts before the longer string
// ("ab" against "abc" gives -1); the result is always -1, 0 or 1.
int compareBytes(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    int c = std::memcmp(a.data(), b.data(), n);
    if (c) return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Gives nullptr when the operand is not a literal or the conversion is not one of those handled,
// and then the caller keeps the conversion for run time; an int becomes a float rounded to single,
// so 16777217 gives 16777216.0f.
Node* foldConvert(Program& p, Node* n, Node* v) {
    Kind to = n->type().kind;
    switch (v->kind) {
    case NodeKind::IntLit:
        if (to == Kind::Float) return floatLiteral(p, n->loc, single(v->intValue));
        if (to == Kind::String) return stringLiteral(p, n->loc, formatInt(v->intValue));
        break;
    case NodeKind::FloatLit:
        if (to == Kind::Int) return intLiteral(p, n->loc, static_cast<uint32_t>(roundToInt(v->floatValue)));
        if (to == Kind::String) return stringLiteral(p, n->loc, formatFloat(v->floatValue));
        break;
    default: break;
    }
    return nullptr;
}

// An int literal is not folded here; a float NaN counts as true, since NaN != 0, and -0.0 counts
// as false.
Node* foldTruth(Program& p, Node* n, Node* v) {
    switch (v->kind) {
    case NodeKind::FloatLit: return intLiteral(p, n->loc, v->floatValue != 0 ? 1 : 0);
    case NodeKind::StrLit: return intLiteral(p, n->loc, v->name.empty() ? 0 : 1);
    case NodeKind::NullLit: return intLiteral(p, n->loc, 0);
    default: return nullptr;
    }
}

// Not is logical, giving 1 only for 0; for an int, Neg wraps in unsigned, so INT32_MIN negates to
// itself, and any other operator is the bitwise complement; only Neg folds a float.
Node* foldUnary(Program& p, Node* n, Node* v) {
    if (n->op == Operator::Not) return v->kind == NodeKind::IntLit ? intLiteral(p, n->loc, v->intValue == 0) : nullptr;
    if (v->kind == NodeKind::IntLit) {
        uint32_t x = static_cast<uint32_t>(v->intValue);
        return intLiteral(p, n->loc, n->op == Operator::Neg ? 0u - x : ~x);
    }
    if (v->kind == NodeKind::FloatLit && n->op == Operator::Neg) return floatLiteral(p, n->loc, -v->floatValue);
    return nullptr;
}

// c is the sign of the comparison; an unordered pair, where either side is NaN, makes every
// operator false except Ne.
Node* compareResult(Program& p, const Location& loc, Operator op, int c, bool unordered = false) {
    bool r = false;
    if (unordered) r = op == Operator::Ne;
    else if (op == Operator::Eq) r = c == 0;
    else if (op == Operator::Ne) r = c != 0;
    else if (op == Operator::Lt) r = c < 0;
    else if (op == Operator::Gt) r = c > 0;
    else if (op == Operator::Le) r = c <= 0;
    else if (op == Operator::Ge) r = c >= 0;
    return intLiteral(p, loc, r ? 1 : 0);
}

Node* foldIntBinary(Program& p, Node* n, int32_t a, int32_t b) {
    Operator op = n->op;
    uint32_t x = static_cast<uint32_t>(a), y = static_cast<uint32_t>(b);
    // The operands are compared as signed, like the Set instruction's signed conditions.
    if (isComparison(op)) return compareResult(p, n->loc, op, a < b ? -1 : a > b ? 1 : 0);
    if (op == Operator::Add) return intLiteral(p, n->loc, x + y);
    if (op == Operator::Sub) return intLiteral(p, n->loc, x - y);
    if (op == Operator::Mul) return intLiteral(p, n->loc, x * y);
    if (op == Operator::Div) {
        // A divisor of 0 is left to run time, where it faults.
        if (b == 0) return nullptr;
        // A divisor of -1 negates in unsigned arithmetic, so INT32_MIN / -1 gives INT32_MIN and a
        // / b is never evaluated where it would overflow.
        if (b == -1) return intLiteral(p, n->loc, 0u - x);
        // C++ division truncates toward zero, so -7 / 2 gives -3 and -7 Mod 2 gives -1.
        return intLiteral(p, n->loc, static_cast<uint32_t>(a / b));
    }
    if (op == Operator::Mod) {
        // A divisor of 0 or -1 is not folded and stays for run time.
        if (b == 0 || b == -1) return nullptr;
        return intLiteral(p, n->loc, static_cast<uint32_t>(a % b));
    }
    if (op == Operator::And) return intLiteral(p, n->loc, x & y);
    if (op == Operator::Or) return intLiteral(p, n->loc, x | y);
    if (op == Operator::Xor) return intLiteral(p, n->loc, x ^ y);
    // Shift counts use their low five bits, as the processor does.
    if (op == Operator::Shl) return intLiteral(p, n->loc, x << (y & 31));
    // A count of 33 shifts by 1.
    if (op == Operator::Shr) return intLiteral(p, n->loc, x >> (y & 31));
    // Sar shifts the signed value, filling with the sign, so -8 Sar 1 gives -4.
    if (op == Operator::Sar) return intLiteral(p, n->loc, static_cast<uint32_t>(a >> (y & 31)));
    return nullptr;
}

Node* foldFloatBinary(Program& p, Node* n, float a, float b) {
    Operator op = n->op;
    if (isComparison(op)) return compareResult(p, n->loc, op, a < b ? -1 : a > b ? 1 : 0, std::isnan(a) || std::isnan(b));
    // Each operation is done in double and then rounded to single by single().
    if (op == Operator::Add) return floatLiteral(p, n->loc, single(static_cast<double>(a) + b));
    if (op == Operator::Sub) return floatLiteral(p, n->loc, single(static_cast<double>(a) - b));
    if (op == Operator::Mul) return floatLiteral(p, n->loc, single(static_cast<double>(a) * b));
    // Division by zero is folded as IEEE gives it: an infinity, or NaN for 0 / 0.
    if (op == Operator::Div) return floatLiteral(p, n->loc, single(static_cast<double>(a) / b));
    return nullptr;
}

}  // namespace

// Only a node's direct operands are looked at, so they must already be literals; a literal comes
// back as itself, a foldable operation as a new literal, and anything else as nullptr.
Node* foldConstant(Program& p, Node* n) {
    switch (n->kind) {
    case NodeKind::IntLit:
    case NodeKind::FloatLit:
    case NodeKind::StrLit:
    case NodeKind::NullLit: return n;
    case NodeKind::Convert: return foldConvert(p, n, n->lhs);
    case NodeKind::Truth: return foldTruth(p, n, n->lhs);
    case NodeKind::Unary: return foldUnary(p, n, n->lhs);
    case NodeKind::AbsOf:
        if (n->lhs->kind == NodeKind::IntLit) {
            int32_t v = n->lhs->intValue;
            // The absolute value wraps, so INT32_MIN stays INT32_MIN.
            return intLiteral(p, n->loc, v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v));
        }
        if (n->lhs->kind == NodeKind::FloatLit) return floatLiteral(p, n->loc, std::fabs(n->lhs->floatValue));
        return nullptr;
    case NodeKind::SgnOf:
        if (n->lhs->kind == NodeKind::IntLit) {
            int32_t v = n->lhs->intValue;
            return intLiteral(p, n->loc, static_cast<uint32_t>(v > 0 ? 1 : v < 0 ? -1 : 0));
        }
        if (n->lhs->kind == NodeKind::FloatLit) {
            float v = n->lhs->floatValue;
            // NaN gives -1.0f, because both tests fail; -0.0f equals 0 and gives 0.0f.
            return floatLiteral(p, n->loc, v > 0 ? 1.0f : v == 0 ? 0.0f : -1.0f);
        }
        return nullptr;
    case NodeKind::Binary: {
        Node* a = n->lhs;
        Node* b = n->rhs;
        // Operands of mixed kinds are never folded.
        if (a->kind == NodeKind::IntLit && b->kind == NodeKind::IntLit) return foldIntBinary(p, n, a->intValue, b->intValue);
        if (a->kind == NodeKind::FloatLit && b->kind == NodeKind::FloatLit)
            return foldFloatBinary(p, n, a->floatValue, b->floatValue);
        if (a->kind == NodeKind::StrLit && b->kind == NodeKind::StrLit) {
            // Concatenation makes a new text stored through Program::keep; comparisons use the
            // byte order of compareBytes.
            if (n->op == Operator::Add) return stringLiteral(p, n->loc, a->name + b->name);
            if (isComparison(n->op)) return compareResult(p, n->loc, n->op, compareBytes(a->name, b->name));
        }
        return nullptr;
    }
    default: return nullptr;
    }
}

}  // namespace vorn
