// Code generation: each function's checked tree is lowered to the intermediate form, optimised (unless the
// plain path is asked for, where every value lives in its frame slot), given registers and emitted as x86
// code, with its entries in the line table; the module's data follows the code.
#include "compiler/emitter.h"
#include "compiler/module_image.h"
#include "compiler/optimize.h"
#include "startup/line_table.h"

namespace vorn {

namespace {

// Statements in a body, counted up to limit.
size_t statements(const NodeList& body, size_t limit) {
    size_t n = 0;
    for (const Node* s : body) {
        if (++n > limit) return n;
        n += statements(s->body(), limit - n) + statements(s->elseBody(), limit - n);
        for (const Branch& b : s->branches()) n += statements(b.body, limit - n);
        for (const CaseClause& c : s->cases()) n += statements(c.body, limit - n);
        if (n > limit) return n;
    }
    return n;
}

// Whether a function is worth lowering beforehand to see if its calls may take its body: a few
// statements over numbers only (strings and objects are released through calls of the runtime).
bool mayBeSmall(const FunctionDecl& f) {
    if (f.isMain || !(f.result.isNumber() || f.result.is(Kind::Void))) return false;
    for (const Variable* v : f.locals)
        if (!v->type.isNumber() || v->vector) return false;
    return statements(*f.body, 20) <= 20;
}

}  // namespace

std::vector<uint8_t> generateImage(Program& program, const CompileOptions& options, std::vector<uint8_t>& lines) {
    Assembler assembler;
    LineTable table;
    ModuleData data;
    ir::Symbols symbols;
    ir::ModuleLabels labels;
    for (FunctionDecl& f : program.functions) labels.functions[&f] = assembler.newLabel();
    for (LabelDecl& l : program.labels) labels.codeLabels[&l] = assembler.newLabel();
    ir::ProgramFacts facts;
    if (options.optimize) facts = ir::programFacts(program);
    // Release builds take the bodies of small functions that cannot fail in place of their calls; debug
    // builds keep every call, for the scope reports.
    ir::InlineBodies bodies;
    bool inlining = options.optimize && !options.debug;
    for (FunctionDecl& f : program.functions) {
        if (!inlining || !mayBeSmall(f)) continue;
        ir::Function function = ir::lowerFunction(program, f, symbols, options, data, &bodies);
        ir::optimize(function, facts, symbols, data, &bodies);
        if (ir::mayInline(function)) bodies.emplace(&f, std::move(function));
    }

    for (FunctionDecl& f : program.functions) {  // the main program first: its code starts the image
        ir::Function function = ir::lowerFunction(program, f, symbols, options, data, inlining ? &bodies : nullptr);
        if (options.optimize) ir::optimize(function, facts, symbols, data, inlining ? &bodies : nullptr);
        ir::Allocation allocation = ir::allocateRegisters(function, options.optimize);
        ir::emitFunction(assembler, data, symbols, function, allocation, labels, table);
    }
    assembler.resolveLabels();
    lines = table.serialize();

    ModuleImage image;
    image.block = assembler.code();
    image.relative = assembler.relative();
    image.absolute = assembler.absolute();
    image.symbols.push_back({"__MAIN", 0});
    for (FunctionDecl& f : program.functions)
        if (!f.isMain) image.symbols.push_back({"_f" + f.name, assembler.labelOffset(labels.functions[&f])});
    for (LabelDecl& l : program.labels) image.symbols.push_back({"_l" + l.name, assembler.labelOffset(labels.codeLabels[&l])});
    DataSection section;
    data.emit(program, section);
    section.appendTo(image);
    return image.serialize();
}

}  // namespace vorn
