// Code generation: a stack machine over the checked tree. An expression leaves its value in EAX (int,
// string, object, address) or in XMM0 (float, single-precision SSE); intermediates are pushed on the
// machine stack. The x87 is used only to take float results from calls, so its stack is empty at every
// call, as the contract requires. Calls follow the runtime's
// contract (cdecl, caller pops) and are made with the stack 16-byte aligned: each frame aligns itself on
// entry and the generator tracks how deep it has pushed. EAX, ECX and EDX are scratch; EBX, ESI and EDI,
// which every call preserves, hold the three most used int locals of a function (saved on entry); XMM2 to
// XMM7 hold float locals used far more than calls are made (stored before each call, reloaded after).
#include <algorithm>
#include <cstring>

#include "compiler/ast.h"
#include "compiler/module_data.h"
#include "compiler/module_image.h"
#include "compiler/register_choice.h"
#include "compiler/x86.h"
#include "startup/line_table.h"

namespace vorn {

namespace {

std::string runtime(const char* name) { return std::string("__vn") + name; }

uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

class CodeGen {
public:
    CodeGen(Program& program, const CompileOptions& options) : p_(program), debug_(options.debug) {}

    std::vector<uint8_t> run(std::vector<uint8_t>& lines) {
        for (FunctionDecl& f : p_.functions) functionLabels_[&f] = a_.newLabel();
        for (LabelDecl& l : p_.labels) codeLabels_[&l] = a_.newLabel();
        for (FunctionDecl& f : p_.functions) function(f);
        a_.resolveLabels();
        lines = lines_.serialize();

        ModuleImage image;
        image.block = a_.code();
        image.relative = a_.relative();
        image.absolute = a_.absolute();
        image.symbols.push_back({"__MAIN", 0});
        for (FunctionDecl& f : p_.functions)
            if (!f.isMain) image.symbols.push_back({"_f" + f.name, a_.labelOffset(functionLabels_[&f])});
        for (LabelDecl& l : p_.labels) image.symbols.push_back({"_l" + l.name, a_.labelOffset(codeLabels_[&l])});
        DataSection section;
        data_.emit(p_, section);
        section.appendTo(image);
        return image.serialize();
    }

private:
    // ---- frames and the stack

    Mem slot(const Variable* v) const {
        switch (v->storage) {
        case Variable::Global: return Mem::symbolic(ModuleData::global(v));
        case Variable::Param: return Mem::at(EBP, 8 + 4 * v->offset);
        default: return Mem::at(EBP, -v->offset);
        }
    }

    bool inRegister(const Variable* v) const { return registers_.count(v) != 0; }
    bool inXmm(const Variable* v) const { return xmmRegisters_.count(v) != 0; }

    void loadVariable(const Variable* v, const Type& t) {
        if (inRegister(v)) a_.movRegReg(EAX, registers_.at(v));
        else if (inXmm(v)) a_.movssReg(XMM0, xmmRegisters_.at(v));
        else load(slot(v), t);
    }
    void storeVariable(const Variable* v, const Type& t) {
        if (inRegister(v)) a_.movRegReg(registers_.at(v), EAX);
        else if (inXmm(v)) a_.movssReg(xmmRegisters_.at(v), XMM0);
        else storeResult(slot(v), t);
    }
    // Applies a float operation with a variable or literal as its second operand.
    void sseOperand(SseOp op, Xmm dst, const Node* operand) {
        if (operand->kind == NodeKind::FloatLit) a_.sse(op, dst, Mem::symbolic(data_.floatConstant(operand->floatValue)));
        else if (inXmm(operand->var)) a_.sse(op, dst, xmmRegisters_.at(operand->var));
        else a_.sse(op, dst, slot(operand->var));
    }
    void loadFloatOperand(Xmm dst, const Node* operand) {
        if (operand->kind == NodeKind::FloatLit) a_.movssLoad(dst, Mem::symbolic(data_.floatConstant(operand->floatValue)));
        else if (inXmm(operand->var)) a_.movssReg(dst, xmmRegisters_.at(operand->var));
        else a_.movssLoad(dst, slot(operand->var));
    }
    static bool simpleFloat(const Node* n) {
        return n->type.is(Kind::Float) && (n->kind == NodeKind::FloatLit || n->kind == NodeKind::Name);
    }
    // A literal or a local keeps its value while the other operand is evaluated; a global may be changed by
    // a function called there, so it is read in its turn, operands being evaluated left to right.
    static bool readableLater(const Node* n) {
        return n->kind != NodeKind::Name || n->var->storage != Variable::Global;
    }
    void aluVariable(Alu op, Reg dst, const Variable* v) {
        if (inRegister(v)) a_.alu(op, dst, registers_.at(v));
        else a_.alu(op, dst, slot(v));
    }

    void allocateRegisters(const FunctionDecl& f) {
        RegisterChoice choice = chooseRegisters(f, !debug_);
        registers_ = std::move(choice.ints);
        xmmRegisters_ = std::move(choice.floats);
    }

    // Float registers do not survive calls: their variables' memory is brought up to date before each
    // call and the registers reloaded after it.
    void storeFloatRegisters() {
        for (const auto& [v, x] : xmmRegisters_) a_.movssStore(slot(v), x);
    }
    void reloadFloatRegisters() {
        for (const auto& [v, x] : xmmRegisters_) a_.movssLoad(x, slot(v));
    }

    void push(Reg r) {
        a_.push(r);
        depth_ += 4;
    }
    void pop(Reg r) {
        a_.pop(r);
        depth_ -= 4;
    }
    void spillFloat() {
        a_.alu(Alu::Sub, ESP, 4);
        depth_ += 4;
        a_.movssStore(Mem::at(ESP), XMM0);
    }
    // Takes the spilled left operand into XMM0 and the right one, from XMM0, into XMM1.
    void unspillFloatOperands() {
        a_.movssReg(XMM1, XMM0);
        a_.movssLoad(XMM0, Mem::at(ESP));
        a_.alu(Alu::Add, ESP, 4);
        depth_ -= 4;
    }

    // Reserves aligned room for a call's arguments; returns the bytes to release after the call. A call
    // with a float result gets at least one slot, through which the result moves from the x87 to XMM0.
    int beginCall(int args, bool floatResult = false) {
        storeFloatRegisters();
        int bytes = 4 * std::max(args, floatResult ? 1 : 0);
        int pad = (16 - (depth_ + bytes) % 16) % 16;
        int total = bytes + pad;
        if (total) a_.alu(Alu::Sub, ESP, total);
        depth_ += total;
        return total;
    }
    void endCall(int total, bool floatResult = false) {
        if (floatResult) {
            a_.fstp(arg(0));
            a_.movssLoad(XMM0, arg(0));
        }
        if (total) a_.alu(Alu::Add, ESP, total);
        depth_ -= total;
        reloadFloatRegisters();
    }
    static Mem arg(int i) { return Mem::at(ESP, 4 * i); }

    // Evaluates an expression straight into argument slot i.
    void argument(int i, Node* e) {
        if (e->kind == NodeKind::IntLit) {
            a_.movMemImm(arg(i), e->intValue);
            return;
        }
        if (e->kind == NodeKind::StrLit && e->text.empty()) {
            a_.movMemImm(arg(i), 0);
            return;
        }
        if (e->kind == NodeKind::FloatLit) {
            a_.movMemImm(arg(i), static_cast<int32_t>(floatBits(e->floatValue)));
            return;
        }
        expression(e);
        storeResult(arg(i), e->type);
    }

    void storeResult(const Mem& m, const Type& t) {
        if (t.is(Kind::Float)) a_.movssStore(m, XMM0);
        else a_.movMemReg(m, EAX);
    }

    // Calls a runtime operation with arguments computed by the given steps.
    template <class... Steps>
    void callRuntime(const char* name, Steps... steps) {
        callRuntimeFor(false, name, steps...);
    }
    template <class... Steps>
    void callRuntimeFloat(const char* name, Steps... steps) {
        callRuntimeFor(true, name, steps...);
    }
    template <class... Steps>
    void callRuntimeFor(bool floatResult, const char* name, Steps... steps) {
        int frame = beginCall(static_cast<int>(sizeof...(steps)), floatResult);
        int i = 0;
        (steps(i++), ...);
        a_.callSymbol(runtime(name));
        endCall(frame, floatResult);
    }

    auto fromEax() {
        return [this](int i) { a_.movMemReg(arg(i), EAX); };
    }
    auto fromSymbol(const std::string& symbol) {
        return [this, symbol](int i) {
            a_.movRegSymbol(ECX, symbol);
            a_.movMemReg(arg(i), ECX);
        };
    }
    auto fromImm(int32_t value) {
        return [this, value](int i) { a_.movMemImm(arg(i), value); };
    }
    auto fromMem(const Mem& m) {
        return [this, m](int i) {
            a_.movRegMem(ECX, m);
            a_.movMemReg(arg(i), ECX);
        };
    }
    auto fromAddress(const Mem& m) {
        return [this, m](int i) {
            if (m.symbol.empty()) a_.lea(ECX, m);
            else a_.movRegSymbol(ECX, m.symbol);
            a_.movMemReg(arg(i), ECX);
        };
    }
    auto fromExpr(Node* e) {
        return [this, e](int i) { argument(i, e); };
    }

    // ---- functions

    void function(FunctionDecl& f) {
        fn_ = &f;
        depth_ = 0;
        a_.bind(functionLabels_[&f]);
        uint32_t start = a_.here();
        if (f.loc.line > 0) sourceLine(f.loc);
        // Locals below EBP, then the result and (main program) the count of pending Gosubs.
        allocateRegisters(f);
        int offset = 0;
        for (Variable* v : f.locals)
            if (v->storage == Variable::Local) v->offset = (offset += 4);
        resultSlot_ = Mem::at(EBP, -(offset += 4));
        gosubSlot_ = Mem::at(EBP, -(offset += 4));
        int zeroed = offset;
        saved_.clear();
        for (const auto& [v, reg] : registers_) saved_.push_back({reg, Mem::at(EBP, -(offset += 4))});
        int frame = (offset + 15) / 16 * 16;

        a_.push(EBP);
        a_.movRegReg(EBP, ESP);
        a_.alu(Alu::And, ESP, -16);
        a_.alu(Alu::Sub, ESP, frame);
        for (const auto& [reg, save] : saved_) a_.movMemReg(save, reg);
        a_.movRegImm(EAX, 0);
        for (int at = 4; at <= zeroed; at += 4) a_.movMemReg(Mem::at(EBP, -at), EAX);
        for (const auto& [v, reg] : registers_) a_.movRegReg(reg, EAX);
        for (const auto& [v, x] : xmmRegisters_) a_.xorps(x, x);
        if (f.isMain) a_.ldmxcsr(Mem::symbolic(data_.roundingMode()));

        if (debug_) {
            std::string fileSymbol = data_.text(f.isMain ? p_.mainFile : f.loc.file ? f.loc.file->path : p_.mainFile);
            callRuntime("DebugEnter", [this](int i) { a_.movMemReg(arg(i), EBP); }, fromSymbol(data_.text(f.spelling)),
                        fromSymbol(fileSymbol));
        }
        for (Variable* v : f.params) {
            if (!v->type.is(Kind::Object)) continue;
            // A parameter holds a reference of its own, like any object variable.
            a_.movRegMem(EAX, slot(v));
            a_.movMemImm(slot(v), 0);
            callRuntime("ObjStore", fromAddress(slot(v)), fromEax());
        }
        if (f.isMain) {
            for (Variable* v : p_.globalOrder)
                if (v->vector) allocateVector(v);
        }
        for (Variable* v : f.locals)
            if (v->vector) allocateVector(v);
        if (f.isMain) callRuntime("Restore", fromSymbol("__DATA"));

        returnLabel_ = a_.newLabel();
        block(*f.body);
        a_.bind(returnLabel_);
        epilogue(f);
        lines_.function(start, a_.here(), f.spelling);
    }

    void allocateVector(Variable* v) {
        callRuntime("VecAlloc", fromSymbol(data_.vector(v->vector)));
        a_.movMemReg(slot(v), EAX);
    }

    void epilogue(FunctionDecl& f) {
        depth_ = 0;
        if (debug_) callRuntime("DebugLeave");
        for (Variable* v : f.locals) {
            if (v->vector) {
                callRuntime("VecFree", fromMem(slot(v)), fromSymbol(data_.vector(v->vector)));
            } else if (v->type.is(Kind::String)) {
                callRuntime("StrRelease", fromMem(slot(v)));
            } else if (v->type.is(Kind::Object)) {
                callRuntime("ObjRelease", fromMem(slot(v)));
            }
        }
        if (!f.isMain) {
            switch (f.result.kind) {
            case Kind::Float: a_.fld(resultSlot_); break;
            default: a_.movRegMem(EAX, resultSlot_); break;
            }
        }
        for (const auto& [reg, save] : saved_) a_.movRegMem(reg, save);
        a_.movRegReg(ESP, EBP);
        a_.pop(EBP);
        a_.ret();
    }

    // A failed check calls its runtime error from where it is made, so that the error's place is the
    // statement's.
    void failIf(Cond failed, const char* error) {
        Label pass = a_.newLabel();
        a_.jcc(negate(failed), pass);
        a_.callSymbol(runtime(error));
        a_.bind(pass);
    }

    // ---- statements

    void block(const std::vector<Node*>& body) {
        for (Node* n : body) statement(n);
    }

    static bool executable(const Node* n) {
        switch (n->kind) {
        case NodeKind::Label:
        case NodeKind::Data:
        case NodeKind::Const:
        case NodeKind::Function:
        case NodeKind::TypeDef: return false;
        case NodeKind::Decl:
            for (const Node* item : n->args)
                if (item->rhs) return true;
            return false;
        default: return true;
        }
    }

    void debugStatement(const Node* n) {
        if (executable(n)) debugLine(n->loc);
    }
    void debugLine(const Location& loc) {
        sourceLine(loc);
        if (!debug_) return;
        std::string file = loc.file ? loc.file->path : p_.mainFile;
        callRuntime("DebugStmt", fromImm(loc.line), fromSymbol(data_.text(file)));
    }
    // The code from here on is compiled from that line (every build: the line table costs nothing while
    // the program runs).
    void sourceLine(const Location& loc) { lines_.mark(a_.here(), loc.file ? loc.file->path : p_.mainFile, loc.line); }
    // A condition tested after other statements ran reports its own line, so that an error in it is
    // shown there.
    void debugCondition(const Node* cond) {
        if (!isLiteral(cond)) debugLine(cond->loc);
    }
    static bool isLiteral(const Node* n) {
        return n->kind == NodeKind::IntLit || n->kind == NodeKind::FloatLit || n->kind == NodeKind::StrLit ||
               n->kind == NodeKind::NullLit;
    }

    void statement(Node* n) {
        if (n->kind != NodeKind::While) debugStatement(n);  // a While reports its line at each test
        switch (n->kind) {
        case NodeKind::Assign: assign(n->lhs, n->rhs); break;
        case NodeKind::CallStmt: discard(n); break;
        case NodeKind::If: ifStatement(n); break;
        case NodeKind::While: {
            Label top = a_.newLabel(), end = a_.newLabel();
            a_.bind(top);
            debugStatement(n);
            jumpIfFalse(n->lhs, end);
            loop(n->body, end);
            a_.jmp(top);
            a_.bind(end);
            break;
        }
        case NodeKind::Repeat: {
            Label top = a_.newLabel(), end = a_.newLabel();
            a_.bind(top);
            loop(n->body, end);
            if (n->forever) {
                a_.jmp(top);
            } else {
                debugCondition(n->lhs);
                jumpIfFalse(n->lhs, top);
            }
            a_.bind(end);
            break;
        }
        case NodeKind::For: forLoop(n); break;
        case NodeKind::ForEach: forEachLoop(n); break;
        case NodeKind::Exit: a_.jmp(exits_.back()); break;
        case NodeKind::Goto: a_.jmp(codeLabels_[n->label]); break;
        case NodeKind::Gosub:
            a_.aluMemImm(Alu::Add, gosubSlot_, 1);
            a_.alu(Alu::Sub, ESP, 12);  // the routine then runs on an aligned stack, as the statements around it
            a_.call(codeLabels_[n->label]);
            a_.alu(Alu::Add, ESP, 12);
            break;
        case NodeKind::Return: returnStatement(n); break;
        case NodeKind::End: {
            int frame = beginCall(0);
            a_.callSymbol(n->command->linkName);
            endCall(frame);
            break;
        }
        case NodeKind::Select: selectStatement(n); break;
        case NodeKind::Dim: dim(n); break;
        case NodeKind::Decl:
            for (Node* item : n->args)
                if (item->rhs && item->var) assign(item, item->rhs);
            break;
        case NodeKind::Read:
            for (Node* target : n->args) assign(target->lhs, target->rhs);
            break;
        case NodeKind::Restore:
            a_.movRegSymbol(EAX, "__DATA");
            if (n->label && n->label->dataIndex) a_.alu(Alu::Add, EAX, 8 * n->label->dataIndex);
            callRuntime("Restore", fromEax());
            break;
        case NodeKind::Label: a_.bind(codeLabels_[n->label]); break;
        case NodeKind::Delete: callRuntime("ObjDelete", fromExpr(n->lhs)); break;
        case NodeKind::DeleteEach: callRuntime("ObjDeleteEach", fromSymbol(data_.type(n->typeDecl))); break;
        case NodeKind::Insert:
            callRuntime(n->name == "before" ? "ObjInsBefore" : "ObjInsAfter", fromExpr(n->lhs), fromExpr(n->rhs));
            break;
        default: break;
        }
    }

    void loop(const std::vector<Node*>& body, Label exit) {
        exits_.push_back(exit);
        block(body);
        exits_.pop_back();
    }

    // A call whose result, if any, is not wanted.
    void discard(Node* n) {
        call(n);
        if (n->type.is(Kind::String)) callRuntime("StrRelease", fromEax());
    }

    void ifStatement(Node* n) {
        Label end = a_.newLabel();
        for (Branch& b : n->branches) {
            Label next = a_.newLabel();
            if (&b != &n->branches.front()) debugCondition(b.cond);
            jumpIfFalse(b.cond, next);
            block(b.body);
            a_.jmp(end);
            a_.bind(next);
        }
        block(n->elseBody);
        a_.bind(end);
    }

    void forLoop(Node* n) {
        Variable* v = n->lhs->var;
        Mem var = slot(v);
        Mem limit = slot(n->limit);
        bool isFloat = v->type.is(Kind::Float);
        bool up = isFloat ? n->extra->floatValue > 0 : n->extra->intValue > 0;
        assign(n->lhs, n->rhs);
        expression(n->args[0]);
        storeVariable(n->limit, v->type);
        Label top = a_.newLabel(), end = a_.newLabel();
        a_.bind(top);
        if (isFloat) {
            // Continue while the limit is not passed; a NaN ends the loop.
            Node counter{NodeKind::Name, n->loc}, last{NodeKind::Name, n->loc};
            counter.var = v, counter.type = v->type;
            last.var = n->limit, last.type = v->type;
            loadFloatOperand(XMM0, up ? &last : &counter);
            loadFloatOperand(XMM1, up ? &counter : &last);
            a_.ucomiss(XMM0, XMM1);
            a_.jcc(CondB, end);
        } else {
            Reg counter = inRegister(v) ? registers_.at(v) : EAX;
            if (counter == EAX) a_.movRegMem(EAX, var);
            aluVariable(Alu::Cmp, counter, n->limit);
            a_.jcc(up ? CondG : CondL, end);
        }
        loop(n->body, end);
        if (isFloat && inXmm(v)) {
            a_.sse(SseOp::Add, xmmRegisters_.at(v), Mem::symbolic(data_.floatConstant(n->extra->floatValue)));
        } else if (isFloat) {
            a_.movssLoad(XMM0, var);
            a_.sse(SseOp::Add, XMM0, Mem::symbolic(data_.floatConstant(n->extra->floatValue)));
            a_.movssStore(var, XMM0);
        } else {
            if (inRegister(v)) a_.alu(Alu::Add, registers_.at(v), n->extra->intValue);
            else a_.aluMemImm(Alu::Add, var, n->extra->intValue);
            // A counter that steps past the end of the int range has passed every limit.
            a_.jcc(CondO, end);
        }
        a_.jmp(top);
        a_.bind(end);
    }

    void forEachLoop(Node* n) {
        Mem var = slot(n->lhs->var);
        Label top = a_.newLabel(), end = a_.newLabel();
        callRuntime("ObjEachFirst", fromAddress(var), fromSymbol(data_.type(n->typeDecl)));
        a_.test(EAX, EAX);
        a_.jcc(CondE, end);
        a_.bind(top);
        loop(n->body, end);
        callRuntime("ObjEachNext", fromAddress(var));
        a_.test(EAX, EAX);
        a_.jcc(CondNE, top);
        a_.bind(end);
    }

    void returnStatement(Node* n) {
        if (fn_->isMain) {
            // Return without a pending Gosub ends the main program, as running off its end would.
            a_.aluMemImm(Alu::Cmp, gosubSlot_, 0);
            a_.jcc(CondE, returnLabel_);
            a_.aluMemImm(Alu::Sub, gosubSlot_, 1);
            a_.ret();
            return;
        }
        if (n->lhs) {
            expression(n->lhs);
            if (n->lhs->type.is(Kind::Object)) {
                // A deleted object is returned as Null: its last reference may go with the locals.
                Label keep = a_.newLabel();
                a_.test(EAX, EAX);
                a_.jcc(CondE, keep);
                a_.aluMemImm(Alu::Cmp, Mem::at(EAX), 0);
                a_.jcc(CondNE, keep);
                a_.movRegImm(EAX, 0);
                a_.bind(keep);
            }
            storeResult(resultSlot_, n->lhs->type);
        }
        a_.jmp(returnLabel_);
    }

    void selectStatement(Node* n) {
        Variable* selected = n->limit;
        Mem value = slot(selected);
        const Type& t = selected->type;
        if (t.is(Kind::String)) callRuntime("StrStore", fromAddress(value), fromExpr(n->lhs));
        else if (t.is(Kind::Object)) callRuntime("ObjStore", fromAddress(value), fromExpr(n->lhs));
        else {
            expression(n->lhs);
            storeVariable(selected, t);
        }
        Label end = a_.newLabel(), otherwise = a_.newLabel();
        std::vector<Label> bodies;
        for (CaseClause& clause : n->cases) {
            Label body = a_.newLabel();
            bodies.push_back(body);
            for (Node* test : clause.values) {
                Label next = a_.newLabel();
                debugCondition(test->rhs);
                jumpIfFalse(test, next);
                a_.jmp(body);
                a_.bind(next);
            }
        }
        // The value is let go of once a branch is chosen, so that leaving the branch by Exit, Goto or
        // Return leaves nothing behind.
        auto letGo = [&] {
            if (!t.is(Kind::String) && !t.is(Kind::Object)) return;
            callRuntime(t.is(Kind::String) ? "StrRelease" : "ObjRelease", fromMem(value));
            a_.movMemImm(value, 0);
        };
        a_.jmp(otherwise);
        for (size_t i = 0; i < n->cases.size(); ++i) {
            a_.bind(bodies[i]);
            letGo();
            block(n->cases[i].body);
            a_.jmp(end);
        }
        a_.bind(otherwise);
        letGo();
        block(n->elseBody);
        a_.bind(end);
    }

    void dim(Node* n) {
        for (Node* item : n->args) {
            std::string desc = ModuleData::array(item->array);
            for (Node* bound : item->args) {
                expression(bound);
                push(EAX);
            }
            callRuntime("UndimArray", fromSymbol(desc));
            a_.movRegSymbol(ECX, desc);
            for (size_t k = item->args.size(); k-- > 0;) {
                pop(EAX);
                a_.movMemReg(Mem::at(ECX, 12 + 4 * static_cast<int>(k)), EAX);
            }
            callRuntime("DimArray", fromSymbol(desc));
        }
    }

    // ---- assignment

    // Counts the uses of a variable in an expression, and whether it calls a program function.
    static void scan(const Node* n, const Variable* v, int& uses, bool& callsProgram) {
        if (!n) return;
        if (n->var == v) ++uses;
        if (n->kind == NodeKind::Call && n->func) callsProgram = true;
        for (const Node* child : {n->lhs, n->rhs, n->extra}) scan(child, v, uses, callsProgram);
        for (const Node* child : n->args) scan(child, v, uses, callsProgram);
    }

    // In "s = s + ...", the first operand can be taken from s instead of copied, when nothing else in the
    // value can see s: the joins then append to s's own text, so building a string piece by piece costs
    // time in proportion to its length rather than to its square.
    const Node* takeableOperand(const Node* target, const Node* value) const {
        if (target->kind != NodeKind::Name || !target->type.is(Kind::String)) return nullptr;
        const Node* first = value;
        while (first->kind == NodeKind::Binary && first->name == "+" && first->type.is(Kind::String)) first = first->lhs;
        if (first == value || first->kind != NodeKind::Name || first->var != target->var) return nullptr;
        int uses = 0;
        bool callsProgram = false;
        scan(value, target->var, uses, callsProgram);
        if (uses != 1 || (target->var->storage == Variable::Global && callsProgram)) return nullptr;
        return first;
    }

    void assign(Node* target, Node* value) {
        const Type& t = target->type.is(Kind::Void) ? value->type : target->type;
        if (t.is(Kind::String) || t.is(Kind::Object)) {
            const char* store = t.is(Kind::String) ? "StrStore" : "ObjStore";
            int frame = beginCall(2);
            taken_ = takeableOperand(target, value);
            argument(1, value);
            taken_ = nullptr;
            address(target);
            a_.movMemReg(arg(0), EAX);
            a_.callSymbol(runtime(store));
            endCall(frame);
            return;
        }
        if (target->kind == NodeKind::Name) {
            expression(value);
            storeVariable(target->var, t);
            return;
        }
        expression(value);
        if (t.is(Kind::Float)) spillFloat();
        else push(EAX);
        address(target);
        pop(ECX);
        a_.movMemReg(Mem::at(EAX), ECX);
    }

    // ---- addresses

    // Leaves the address of a variable, element or field in EAX.
    void address(Node* n) {
        switch (n->kind) {
        case NodeKind::Name: {
            Mem m = slot(n->var);
            if (m.symbol.empty()) a_.lea(EAX, m);
            else a_.movRegSymbol(EAX, m.symbol);
            break;
        }
        case NodeKind::ArrayElem: arrayElement(n); break;
        case NodeKind::VecElem: vectorElement(n); break;
        case NodeKind::Field:
            objectFields(n->lhs);
            if (n->fieldIndex) a_.lea(EAX, Mem::at(EAX, 4 * n->fieldIndex));
            break;
        default: break;
        }
    }

    // Slot = i0 + i1*P0 + i2*P1 + ..., where Pk is the size field of dimension k after dimensioning.
    void arrayElement(Node* n) {
        std::string desc = ModuleData::array(n->array);
        for (size_t k = 0; k < n->args.size(); ++k) {
            if (k > 0) push(EAX);
            expression(n->args[k]);
            if (k > 0) {
                a_.movRegSymbol(ECX, desc);
                a_.imul(EAX, Mem::at(ECX, 12 + 4 * static_cast<int>(k - 1)));
                if (debug_) failIf(CondO, "ArrayBoundsEx");
                pop(EDX);
                a_.alu(Alu::Add, EAX, EDX);
                if (debug_) failIf(CondO, "ArrayBoundsEx");
            }
            if (debug_) {
                // Unsigned, so that a negative offset fails too.
                a_.movRegSymbol(ECX, desc);
                a_.alu(Alu::Cmp, EAX, Mem::at(ECX, 12 + 4 * static_cast<int>(k)));
                failIf(CondAE, "ArrayBoundsEx");
            }
        }
        a_.movRegSymbol(ECX, desc);
        a_.movRegMem(ECX, Mem::at(ECX));
        if (debug_) {
            a_.test(ECX, ECX);
            failIf(CondE, "ArrayBoundsEx");
        }
        a_.lea(EAX, Mem::indexed(ECX, EAX, 4));
    }

    void vectorElement(Node* n) {
        expression(n->rhs);
        if (debug_) {
            a_.alu(Alu::Cmp, EAX, n->vector->count);
            failIf(CondAE, "VecBoundsEx");
        }
        if (n->lhs->kind == NodeKind::Name) {
            a_.movRegMem(ECX, slot(n->lhs->var));
        } else {
            push(EAX);
            address(n->lhs);
            a_.movRegMem(ECX, Mem::at(EAX));
            pop(EAX);
        }
        a_.lea(EAX, Mem::indexed(ECX, EAX, 4));
    }

    // Evaluates an object and leaves the address of its field slots in EAX.
    void objectFields(Node* object) {
        expression(object);
        if (debug_) {
            a_.test(EAX, EAX);
            failIf(CondE, "NullObjEx");
        }
        a_.movRegMem(EAX, Mem::at(EAX));
        if (debug_) {
            a_.test(EAX, EAX);
            failIf(CondE, "NullObjEx");
        }
    }

    void load(const Mem& m, const Type& t) {
        switch (t.kind) {
        case Kind::Float: a_.movssLoad(XMM0, m); break;
        case Kind::String:
            callRuntime("StrLoad", [this, m](int i) {
                if (m.symbol.empty()) a_.lea(ECX, m);
                else a_.movRegSymbol(ECX, m.symbol);
                a_.movMemReg(arg(i), ECX);
            });
            break;
        default: a_.movRegMem(EAX, m); break;
        }
    }

    // ---- expressions

    void expression(Node* n) {
        switch (n->kind) {
        case NodeKind::IntLit: a_.movRegImm(EAX, n->intValue); break;
        case NodeKind::FloatLit: floatConstant(n->floatValue); break;
        case NodeKind::StrLit:
            // The empty string is the null string: nothing to allocate or release.
            if (n->text.empty()) a_.movRegImm(EAX, 0);
            else callRuntime("StrConst", fromSymbol(data_.text(n->text)));
            break;
        case NodeKind::NullLit: a_.movRegImm(EAX, 0); break;
        case NodeKind::Name:
            if (n == taken_) {
                a_.movRegMem(EAX, slot(n->var));
                a_.movMemImm(slot(n->var), 0);
            } else {
                loadVariable(n->var, n->type);
            }
            break;
        case NodeKind::ArrayElem:
        case NodeKind::VecElem:
        case NodeKind::Field:
            address(n);
            load(Mem::at(EAX), n->type);
            break;
        case NodeKind::Call: call(n); break;
        case NodeKind::Unary: unary(n); break;
        case NodeKind::Binary: binary(n); break;
        case NodeKind::Convert: convert(n); break;
        case NodeKind::Truth: truth(n); break;
        case NodeKind::NewObj: callRuntime("ObjNew", fromSymbol(data_.type(n->typeDecl))); break;
        case NodeKind::FirstObj: callRuntime("ObjFirst", fromSymbol(data_.type(n->typeDecl))); break;
        case NodeKind::LastObj: callRuntime("ObjLast", fromSymbol(data_.type(n->typeDecl))); break;
        case NodeKind::AfterObj: callRuntime("ObjNext", fromExpr(n->lhs)); break;
        case NodeKind::BeforeObj: callRuntime("ObjPrev", fromExpr(n->lhs)); break;
        case NodeKind::HandleOf: callRuntime("ObjToHandle", fromExpr(n->lhs)); break;
        case NodeKind::ObjectOf: callRuntime("ObjFromHandle", fromExpr(n->lhs), fromSymbol(data_.type(n->typeDecl))); break;
        case NodeKind::AbsOf:
            callRuntimeFor(n->type.is(Kind::Float), n->type.is(Kind::Float) ? "FAbs" : "Abs", fromExpr(n->lhs));
            break;
        case NodeKind::SgnOf:
            callRuntimeFor(n->type.is(Kind::Float), n->type.is(Kind::Float) ? "FSgn" : "Sgn", fromExpr(n->lhs));
            break;
        case NodeKind::ReadValue:
            callRuntimeFor(n->type.is(Kind::Float),
                           n->type.is(Kind::Float) ? "ReadFloat" : n->type.is(Kind::String) ? "ReadStr" : "ReadInt");
            break;
        default: break;
        }
    }

    void floatConstant(float value) {
        if (floatBits(value) == 0) a_.xorps(XMM0, XMM0);
        else a_.movssLoad(XMM0, Mem::symbolic(data_.floatConstant(value)));
    }

    void call(Node* n) {
        bool floatResult = n->type.is(Kind::Float);
        int frame = beginCall(static_cast<int>(n->args.size()), floatResult);
        for (size_t i = 0; i < n->args.size(); ++i) argument(static_cast<int>(i), n->args[i]);
        if (n->func) a_.call(functionLabels_[n->func]);
        else a_.callSymbol(n->command->linkName);
        endCall(frame, floatResult);
    }

    void unary(Node* n) {
        expression(n->lhs);
        if (n->name == "-") {
            if (n->type.is(Kind::Float)) {
                a_.movdFromXmm(EAX, XMM0);
                a_.alu(Alu::Xor, EAX, INT32_MIN);
                a_.movdToXmm(XMM0, EAX);
            } else {
                a_.neg(EAX);
            }
        } else if (n->name == "~") {
            a_.notReg(EAX);
        } else {  // not
            a_.test(EAX, EAX);
            a_.setcc(CondE, EAX);
            a_.movzxByte(EAX, EAX);
        }
    }

    void truth(Node* n) {
        Node* value = n->lhs;
        switch (value->type.kind) {
        case Kind::Float:
            expression(value);
            a_.xorps(XMM1, XMM1);
            a_.ucomiss(XMM0, XMM1);
            a_.setcc(CondNE, EAX);
            a_.setcc(CondP, ECX);
            a_.alu(Alu::Or, EAX, ECX);
            a_.movzxByte(EAX, EAX);
            break;
        case Kind::String: callRuntime("StrCompare", fromExpr(value), fromImm(0)); break;
        case Kind::Object: {
            expression(value);
            Label none = a_.newLabel();
            a_.test(EAX, EAX);
            a_.jcc(CondE, none);
            a_.movRegMem(EAX, Mem::at(EAX));
            a_.bind(none);
            a_.test(EAX, EAX);
            a_.setcc(CondNE, EAX);
            a_.movzxByte(EAX, EAX);
            break;
        }
        default: expression(value); break;
        }
    }

    void convert(Node* n) {
        Node* v = n->lhs;
        Kind from = v->type.kind, to = n->type.kind;
        if (to == Kind::String) {
            if (from == Kind::Object) callRuntime("ObjToStr", fromExpr(v));
            else callRuntime(from == Kind::Float ? "StrFromFloat" : "StrFromInt", fromExpr(v));
            return;
        }
        if (from == Kind::String) {
            callRuntimeFor(to == Kind::Float, to == Kind::Float ? "StrToFloat" : "StrToInt", fromExpr(v));
            return;
        }
        expression(v);
        if (from == Kind::Int && to == Kind::Float) {
            a_.xorps(XMM0, XMM0);  // the conversion would otherwise wait for XMM0's old value
            a_.cvtsi2ss(XMM0, EAX);
        } else if (from == Kind::Float && to == Kind::Int) {
            // Rounds to nearest even, the rounding mode the program sets on entry.
            a_.cvtss2si(EAX, XMM0);
        }
    }

    static bool isComparison(const std::string& op) {
        return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
    }

    static Cond signedCond(const std::string& op) {
        if (op == "=") return CondE;
        if (op == "<>") return CondNE;
        if (op == "<") return CondL;
        if (op == ">") return CondG;
        if (op == "<=") return CondLE;
        return CondGE;
    }

    // An int operand that needs no code of its own: a literal or a variable.
    bool simpleInt(const Node* n) const {
        return n->type.is(Kind::Int) && (n->kind == NodeKind::IntLit || n->kind == NodeKind::Name);
    }

    static bool commutative(const std::string& op) {
        return op == "+" || op == "*" || op == "and" || op == "or" || op == "xor";
    }

    // Left operand in EAX, right operand in ECX (or applied directly when simple).
    void intOperands(Node* n) {
        expression(n->lhs);
        if (simpleInt(n->rhs)) return;
        push(EAX);
        expression(n->rhs);
        a_.movRegReg(ECX, EAX);
        pop(EAX);
    }

    void intAlu(Alu op, Node* rhs) {
        if (rhs->kind == NodeKind::IntLit) a_.alu(op, EAX, rhs->intValue);
        else if (rhs->kind == NodeKind::Name && simpleInt(rhs)) aluVariable(op, EAX, rhs->var);
        else a_.alu(op, EAX, ECX);
    }

    void rhsInEcx(Node* rhs) {
        if (!simpleInt(rhs)) return;
        if (rhs->kind == NodeKind::IntLit) a_.movRegImm(ECX, rhs->intValue);
        else if (inRegister(rhs->var)) a_.movRegReg(ECX, registers_.at(rhs->var));
        else a_.movRegMem(ECX, slot(rhs->var));
    }

    // Leaves the flags of comparing the operands; returns the condition that means "true".
    Cond compare(Node* n) {
        const Type& t = n->lhs->type;
        const std::string& op = n->name;
        if (t.is(Kind::Int)) {
            intOperands(n);
            intAlu(Alu::Cmp, n->rhs);
            return signedCond(op);
        }
        if (t.is(Kind::String)) {
            callRuntime("StrCompare", fromExpr(n->lhs), fromExpr(n->rhs));
            a_.alu(Alu::Cmp, EAX, 0);
            return signedCond(op);
        }
        if (t.is(Kind::Object)) {
            Node* other = n->rhs->kind == NodeKind::NullLit ? n->lhs : n->lhs->kind == NodeKind::NullLit ? n->rhs : nullptr;
            if (other) {
                // Comparing with Null tests whether the object exists.
                Node test{NodeKind::Truth, n->loc};
                test.lhs = other;
                test.type = Type::of(Kind::Int);
                truth(&test);
                a_.test(EAX, EAX);
                return op == "=" ? CondE : CondNE;
            }
            callRuntime("ObjCompare", fromExpr(n->lhs), fromExpr(n->rhs));
            a_.test(EAX, EAX);
            return op == "=" ? CondE : CondNE;
        }
        // Floats: XMM0 = left, XMM1 = right; the unordered case (NaN) is false except for "<>".
        expression(n->lhs);
        if (simpleFloat(n->rhs)) {
            loadFloatOperand(XMM1, n->rhs);
        } else {
            spillFloat();
            expression(n->rhs);
            unspillFloatOperands();
        }
        if (op == "<" || op == "<=") a_.ucomiss(XMM1, XMM0);
        else a_.ucomiss(XMM0, XMM1);
        if (op == ">" || op == "<") return CondA;
        if (op == ">=" || op == "<=") return CondAE;
        return op == "=" ? CondE : CondNE;  // completed by the parity flag
    }

    void comparisonValue(Node* n) {
        Cond c = compare(n);
        bool floatEquality = n->lhs->type.is(Kind::Float) && (n->name == "=" || n->name == "<>");
        a_.setcc(c, EAX);
        if (floatEquality) {
            a_.setcc(n->name == "=" ? CondNP : CondP, ECX);
            a_.alu(n->name == "=" ? Alu::And : Alu::Or, EAX, ECX);
        }
        a_.movzxByte(EAX, EAX);
    }

    void jumpIfFalse(Node* cond, Label target) {
        if (cond->kind == NodeKind::Binary && isComparison(cond->name)) {
            Cond c = compare(cond);
            bool floatEquality = cond->lhs->type.is(Kind::Float) && (cond->name == "=" || cond->name == "<>");
            if (!floatEquality) {
                a_.jcc(negate(c), target);
            } else if (cond->name == "=") {
                a_.jcc(CondNE, target);  // unequal
                a_.jcc(CondP, target);   // or unordered
            } else {
                Label isTrue = a_.newLabel();
                a_.jcc(CondP, isTrue);
                a_.jcc(CondE, target);
                a_.bind(isTrue);
            }
            return;
        }
        expression(cond);
        a_.test(EAX, EAX);
        a_.jcc(CondE, target);
    }

    void binary(Node* n) {
        const std::string& op = n->name;
        if (isComparison(op)) {
            comparisonValue(n);
            return;
        }
        if (n->type.is(Kind::String)) {
            callRuntime("StrConcat", fromExpr(n->lhs), fromExpr(n->rhs));
            return;
        }
        if (n->type.is(Kind::Float)) {
            floatBinary(n);
            return;
        }
        if (op == "mod") {
            callRuntime("Mod", fromExpr(n->lhs), fromExpr(n->rhs));
            return;
        }
        if (commutative(op) && simpleInt(n->lhs) && readableLater(n->lhs) && !simpleInt(n->rhs)) {
            // The simple operand goes second, with no need to save the other.
            Node swapped = *n;
            std::swap(swapped.lhs, swapped.rhs);
            binary(&swapped);
            return;
        }
        intOperands(n);
        if (op == "+") intAlu(Alu::Add, n->rhs);
        else if (op == "-") intAlu(Alu::Sub, n->rhs);
        else if (op == "and") intAlu(Alu::And, n->rhs);
        else if (op == "or") intAlu(Alu::Or, n->rhs);
        else if (op == "xor") intAlu(Alu::Xor, n->rhs);
        else if (op == "*") {
            if (n->rhs->kind == NodeKind::IntLit) a_.imulImm(EAX, EAX, n->rhs->intValue);
            else if (n->rhs->kind == NodeKind::Name && inRegister(n->rhs->var)) a_.imul(EAX, registers_.at(n->rhs->var));
            else if (n->rhs->kind == NodeKind::Name) a_.imul(EAX, slot(n->rhs->var));
            else a_.imul(EAX, ECX);
        } else if (op == "/") {
            rhsInEcx(n->rhs);
            divide();
        } else {
            rhsInEcx(n->rhs);
            a_.shiftCl(op == "shl" ? Shift::Shl : op == "shr" ? Shift::Shr : Shift::Sar, EAX);
        }
    }

    // EAX / ECX truncating toward zero. A divisor of -1 negates, so that -2147483648 / -1 wraps instead of
    // faulting as if it were a division by zero.
    void divide() {
        Label general = a_.newLabel(), done = a_.newLabel();
        a_.alu(Alu::Cmp, ECX, -1);
        a_.jcc(CondNE, general);
        a_.neg(EAX);
        a_.jmp(done);
        a_.bind(general);
        a_.cdq();
        a_.idiv(ECX);
        a_.bind(done);
    }

    void floatBinary(Node* n) {
        const std::string& op = n->name;
        if (op == "^" || op == "mod") {
            callRuntimeFloat(op == "^" ? "FPow" : "FMod", fromExpr(n->lhs), fromExpr(n->rhs));
            return;
        }
        SseOp sse = op == "+" ? SseOp::Add : op == "-" ? SseOp::Sub : op == "*" ? SseOp::Mul : SseOp::Div;
        bool commutes = op == "+" || op == "*";
        Node* l = n->lhs;
        Node* r = n->rhs;
        if (simpleFloat(r)) {
            expression(l);
            sseOperand(sse, XMM0, r);
        } else if (simpleFloat(l) && readableLater(l) && commutes) {
            expression(r);
            sseOperand(sse, XMM0, l);
        } else if (simpleFloat(l) && readableLater(l)) {
            expression(r);
            a_.movssReg(XMM1, XMM0);
            loadFloatOperand(XMM0, l);
            a_.sse(sse, XMM0, XMM1);
        } else if (r->kind == NodeKind::Convert && r->lhs->kind == NodeKind::Name && r->lhs->type.is(Kind::Int)) {
            expression(l);
            if (inRegister(r->lhs->var)) a_.cvtsi2ss(XMM1, registers_.at(r->lhs->var));
            else a_.cvtsi2ss(XMM1, slot(r->lhs->var));
            a_.sse(sse, XMM0, XMM1);
        } else {
            expression(l);
            spillFloat();
            expression(r);
            unspillFloatOperands();
            a_.sse(sse, XMM0, XMM1);
        }
    }

    Program& p_;
    bool debug_;
    Assembler a_;
    ModuleData data_;
    LineTable lines_;
    std::map<FunctionDecl*, Label> functionLabels_;
    std::map<LabelDecl*, Label> codeLabels_;
    FunctionDecl* fn_ = nullptr;
    Label returnLabel_ = 0;
    Mem resultSlot_, gosubSlot_;
    std::vector<Label> exits_;
    int depth_ = 0;
    std::map<const Variable*, Reg> registers_;    // int locals kept in registers that calls preserve
    std::map<const Variable*, Xmm> xmmRegisters_; // float locals kept in XMM2 to XMM7
    const Node* taken_ = nullptr;  // the operand of the assignment being made that is taken, not copied
    std::vector<std::pair<Reg, Mem>> saved_;      // the caller's values of those registers
};

}  // namespace

std::vector<uint8_t> generateImage(Program& program, const CompileOptions& options, std::vector<uint8_t>& lines) {
    return CodeGen(program, options).run(lines);
}

}  // namespace vorn
