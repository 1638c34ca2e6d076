// Lowering: the checked tree of one function to the intermediate form. This is where the language's rules
// for the generated code live: the order in which operands are evaluated, the ownership of strings and
// objects across calls, the shapes of loops, Select and Gosub, and the debug build's checks and reports.
//
// Int and float locals and parameters become virtual registers; strings and objects (whose address the
// runtime's store operations take), globals, array elements and fields stay in memory.
#pragma once
#include <map>

#include "compiler/ir.h"
#include "compiler/module_data.h"
#include "startup/internal_operations.h"

namespace vorn::ir {

class Lowering {
public:
    Lowering(Program& program, FunctionDecl& f, Symbols& symbols, const CompileOptions& options, ModuleData& data,
             const InlineBodies* bodies);
    Function run();

private:
    // ---- blocks and instructions (lowering.cpp)
    int newBlock();
    void place(int block);  // the block comes next in the layout; what is emitted now goes into it
    Inst& emit(Inst inst);
    void jump(int target);
    void branch(Cond cond, Operand a, Operand b, int ifTrue, int ifFalse, Cls cls = Cls::Int);
    int temp(Cls cls = Cls::Int) { return f_.newVreg(cls); }
    int symbol(const std::string& name) { return symbols_.id(name); }
    int op(Op o, Cls cls, Operand a, Operand b = {});
    int load(const Address& at, Cls cls = Cls::Int);
    void store(const Address& at, Operand value, Cls cls = Cls::Int);
    int lea(const Address& at);
    Operand inRegisterOrImm(Operand value, Cls cls);
    int call(int callee, std::vector<Operand> args, bool hasResult, bool floatResult = false);
    int callRuntime(RuntimeOp operation, std::vector<Operand> args, bool hasResult = true, bool floatResult = false);
    int runtimeCallee(RuntimeOp operation, bool floatResult);
    int commandCallee(const std::string& linkName, bool floatResult);
    int programCallee(const FunctionDecl* f);

    // ---- variables and frames (lowering.cpp)
    bool inRegister(const Variable* v) const { return vregs_.count(v) != 0; }
    int vregOf(const Variable* v) const { return vregs_.at(v); }
    Address home(const Variable* v) const;      // a variable kept in memory
    Operand addressOf(const Variable* v) const;  // for the runtime's store operations
    static Cls clsOf(const Type& t) { return t.is(Kind::Float) ? Cls::Float : Cls::Int; }
    void prologue();
    void epilogue();

    // ---- statements (lower_statements.cpp)
    void block(const NodeList& body);
    void statement(Node* n);
    void debugLine(const Location& loc);
    void debugCondition(const Node* cond);
    void loop(const NodeList& body, int exit);
    void ifStatement(Node* n);
    void whileLoop(Node* n);
    void repeatLoop(Node* n);
    void forLoop(Node* n);
    void forEachLoop(Node* n);
    void returnStatement(Node* n);
    bool returnsSumWithItself(const NodeList& body) const;
    bool isSumWithItself(const Node* value) const;
    void sumReturn(Node* n);
    void selectStatement(Node* n);
    void dim(Node* n);
    void assign(Node* target, Node* value);
    void storeVariable(const Variable* v, Operand value);
    const Node* takeableOperand(const Node* target, const Node* value) const;

    // ---- expressions (lower_expressions.cpp)
    Operand expr(Node* n);
    int reg(Node* n) { return inRegisterOrImm(expr(n), clsOf(n->type())).value; }
    Operand variable(Node* n);
    Operand loadValue(const Address& at, const Type& t);
    Operand callExpr(Node* n);
    const Node* earlyReturn(const FunctionDecl& f) const;
    Operand unary(Node* n);
    Operand truth(Node* n);
    Operand convert(Node* n);
    Operand binary(Node* n);
    Operand floatBinary(Node* n);
    Operand stringJoin(Node* n);
    Operand compareValue(Node* n);
    // Leaves the comparison of n's operands as a branch; for ints and floats the operands and condition.
    void conditionalBranch(Node* cond, int ifTrue, int ifFalse);
    Address address(Node* n);
    Address arrayElement(Node* n);
    Address vectorElement(Node* n);
    int objectFields(Node* object);
    int arrayDescriptorWord(const ArrayDecl* a, int offset);

    Program& p_;
    FunctionDecl& fd_;
    Symbols& symbols_;
    ModuleData& data_;
    const InlineBodies* bodies_;  // of the calls that will take their callee's body
    bool debug_;
    bool optimize_;
    Function f_;
    int current_ = none;  // the block being filled
    std::map<const Variable*, int> vregs_;  // int and float locals, parameters and hidden values
    std::map<const Variable*, int> slots_;  // everything else of the frame
    std::vector<int> exits_;                // the blocks Exit leaves to, innermost last
    std::map<const LabelDecl*, int> labelBlocks_;
    int returnBlock_ = none;
    int result_ = none;      // the function's result
    bool directReturns_ = false;  // a Return leaves straight away: there is nothing to release
    int sum_ = none;      // "Return x + f(...)" in f: the sum of the x so far
    int restart_ = none;  // where f starts again, after its parameters
    int gosubs_ = none;      // the main program's count of pending Gosubs
    const Node* taken_ = nullptr;  // the operand of the assignment being made that is taken, not copied
    int loopDepth_ = 0;
    int firstTemp_ = 0;  // virtual registers from here on are temporaries, not variables
};

}  // namespace vorn::ir
