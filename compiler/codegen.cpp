// Code generation: each function's checked tree is lowered to the intermediate form, optimised (unless the
// plain path is asked for, where every value lives in its frame slot), given registers and emitted as x86
// code, with its entries in the line table; the module's data follows the code.
#include "compiler/emitter.h"
#include "compiler/module_image.h"
#include "compiler/optimize.h"
#include "startup/line_table.h"

namespace vorn {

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

    for (FunctionDecl& f : program.functions) {  // the main program first: its code starts the image
        ir::Function function = ir::lowerFunction(program, f, symbols, options, data);
        if (options.optimize) ir::optimize(function, facts, symbols, data);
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
