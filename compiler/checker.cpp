// Names and types: declares what the program defines, resolves every name, gives every expression its type
// and makes each conversion explicit (Convert and Truth nodes), so that code generation needs no rules of
// its own.
#include "compiler/checker.h"

#include "compiler/near_names.h"

namespace vorn {

void Checker::run() {
    p_.functions.push_back(FunctionDecl{});
    FunctionDecl* mainFunction = &p_.functions.back();
    mainFunction->isMain = true;
    mainFunction->body = &p_.topLevel;
    mainFunction->spelling = "<main>";
    current_ = mainFunction;

    declareTopLevel();
    collect(p_.topLevel, mainFunction);
    resolveTypes();
    resolveFunctionSignatures();
    resolveGlobals();
    foldData();
    for (ConstDecl& c : p_.consts) {
        try {
            constant(&c, c.loc);
        } catch (CheckError&) {
        }
    }
    for (FunctionDecl& f : p_.functions) {
        current_ = &f;
        loops_ = 0;
        block(*f.body);
        f.scope.clear();  // nothing looks its names up once its body is checked
    }
}

void Checker::fail(const Location& where, const std::string& message) {
    error(where, message);
    throw CheckError{};
}

std::vector<std::string> Checker::callableNames() const {
    std::vector<std::string> names;
    for (const FunctionDecl& f : p_.functions)
        if (!f.isMain) names.push_back(f.spelling);
    for (const auto& [name, command] : p_.commands) names.push_back(command.spelling);
    return names;
}

std::vector<std::string> Checker::typeNames() const {
    std::vector<std::string> names;
    for (const TypeDecl& t : p_.types) names.push_back(t.spelling);
    return names;
}

std::string Checker::undefinedLabel(const Node* n) const {
    std::vector<std::string> names;
    for (const LabelDecl& l : p_.labels) names.push_back(l.spelling);
    std::vector<std::string> near = nearNames(n->spelling(), names);
    for (std::string& name : near) name = "." + name;
    return "label '." + n->spelling() + "' is not defined" + didYouMean(near);
}

void checkProgram(Program& program, Diagnostics& diagnostics) { Checker(program, diagnostics).run(); }

}  // namespace vorn
