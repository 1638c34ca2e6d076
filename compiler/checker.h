// The checker of names and types: one object per program, its work split by phase between
// checker.cpp (the order of the work, errors and near names), checker_declarations.cpp (what the program
// declares: types, functions, arrays, globals, constants, variables) and checker_typing.cpp (statements and
// expressions).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "compiler/ast.h"

namespace vorn {

// Thrown by fail once the error is reported: the check of the statement or declaration stops there.
struct CheckError {};

class Checker {
public:
    Checker(Program& program, Diagnostics& diagnostics) : p_(program), diagnostics_(diagnostics) {}

    void run();

private:
    // ---- errors
    void error(const Location& where, const std::string& message) { diagnostics_.error(where, message); }
    [[noreturn]] void fail(const Location& where, const std::string& message);

    // ---- names for "did you mean"
    std::vector<std::string> callableNames() const;
    std::vector<std::string> typeNames() const;
    std::string undefinedLabel(const Node* n) const;

    // ---- declarations
    // A variable may not take the name of a constant.
    bool isConstantName(const std::string& name, const Location& where);
    void declareTopLevel();
    // Labels, data items, constants, arrays and globals, in program order, from every block.
    void collect(NodeList body, FunctionDecl* owner);
    void declareArray(Node* item);
    void declareGlobal(Node* item);
    Type typeFromTag(char tag, const std::string& typeNameText, const Location& where);
    Type typeOfNode(const Node* n) { return typeFromTag(n->tag, n->typeName(), n->tag == '.' ? n->typeLoc() : n->loc); }

    VectorDesc* vectorOf(Node* sizeExpr, const Type& element);
    void resolveTypes();
    void resolveFunctionSignatures();
    void resolveGlobals();
    void setArrayTypes(NodeList body);
    void foldData();

    // ---- constants
    bool isLiteral(const Node* n) const;
    // Checks and folds an expression that must be constant; null when it is not.
    Node* constantValue(Node* expr);
    Node* convertConstant(Node* value, const Type& target, const Location& where);
    Node* constant(ConstDecl* c, const Location& use);
    Node* copyLiteral(const Node* literal, const Location& where);

    // ---- variables
    Variable* newVariable(FunctionDecl* f, Node* name, Variable::Storage storage);
    Variable* hiddenVariable(const Type& type, const Location& where);
    void checkTag(const Node* use, const Variable* v);
    Variable* findVariable(const std::string& name);
    // The variable a name denotes, declared as a local on first use.
    Variable* variable(Node* n);

    // ---- statements
    void block(NodeList body);
    struct LoopScope {
        int& depth;
        explicit LoopScope(int& d) : depth(d) { ++depth; }
        ~LoopScope() { --depth; }
    };

    void statement(Node*& n);
    const Command* command(const std::string& name);
    TypeDecl* typeNamed(const std::string& name, const Location& where);
    void condition(Node*& cond);
    void assignment(Node* n);
    // Checks an assignment target; returns the type it holds.
    Type assignable(Node*& target);
    bool fieldIsVector(const Node* field) const;
    void callStatement(Node* n);
    // A call of a program function or a runtime command; the program's function hides a command.
    Type call(Node* n, bool needsValue);
    // "3 arguments", "3 or 4 arguments", "3 to 5 arguments", "no arguments".
    static std::string argumentCount(size_t least, size_t most);
    template <class DefaultOf>
    void arguments(Node* n, const std::string& name, const std::string& signature, const std::vector<Type>& params,
                   DefaultOf defaultOf) {
        size_t least = params.size();
        while (least > 0 && defaultOf(least - 1)) --least;
        if (n->args.size() > params.size() || n->args.size() < least) {
            std::string message = "'" + name + "' takes " + argumentCount(least, params.size()) + ", not " +
                                  std::to_string(n->args.size()) + ": " + signature;
            fail(n->args.size() > params.size() ? n->args[params.size()]->loc : n->loc, message);
        }
        bool failed = false;
        for (size_t i = 0; i < n->args.size(); ++i) {
            try {
                check(n->args[i]);
                coerce(n->args[i], params[i], "as argument " + std::to_string(i + 1) + " of '" + name + "'");
            } catch (CheckError&) {
                failed = true;
            }
        }
        if (n->args.size() < params.size()) {
            std::vector<Node*> all(n->args.begin(), n->args.end());
            for (size_t i = all.size(); i < params.size(); ++i) {
                Node* value = defaultOf(i);
                coerce(value, params[i], "as a default");
                all.push_back(value);
            }
            n->args = p_.list(all);
        }
        if (failed) throw CheckError{};
    }

    void forLoop(Node* n);
    void forEachLoop(Node* n);
    void jump(Node* n);
    void returnStatement(Node* n);
    void selectStatement(Node* n);
    void declaration(Node* n);

    // ---- expressions
    // Gives an expression its type; may replace the node (constants, folding).
    Type check(Node*& n);
    void noConstant(const Node* n);
    void fold(Node*& n);
    void name(Node*& n);
    void nameArgs(Node*& n);
    void vectorElement(Node*& n);
    void field(Node*& n);
    void unaryOp(Node*& n);
    void binaryOp(Node*& n);
    void explicitConversion(Node*& n);
    // Makes an expression hold a value of type target, adding a conversion where the language allows one.
    void coerce(Node*& n, const Type& target, const std::string& where, bool objectsToText = false);
    // Makes an expression an int that is non-zero when it counts as true.
    void truth(Node*& n);

    Program& p_;
    Diagnostics& diagnostics_;
    FunctionDecl* current_ = nullptr;
    int loops_ = 0;
    bool constantOnly_ = false;
    static constexpr int maxConstantDepth = 200;
    int constantDepth_ = 0;
    std::map<ArrayDecl*, bool> typedArrays_;
    std::vector<Node*> globalItems_;  // each Global's declaration, wherever in the main program it stands
};

}  // namespace vorn
