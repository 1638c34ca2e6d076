// The compiler's phases in order: tokens (with includes), syntax tree, names and types, machine code.
#include "compiler/compiler.h"

#include "compiler/ast.h"

namespace vorn {

namespace {

CompileResult compile(const std::string& path, const std::string* text, const std::vector<std::string>& commands,
                      const CompileOptions& options, SourceReader reader) {
    CompileResult result;
    Diagnostics diagnostics;
    std::deque<SourceFile> files;
    Program program;
    program.mainFile = path;
    std::vector<Token> tokens = tokenizeProgram(path, text, reader, files, diagnostics);
    for (const SourceFile& file : files) result.lines += static_cast<int>(file.lineStarts.size());
    loadCommands(program, commands);
    parseProgram(program, tokens, diagnostics);
    checkProgram(program, diagnostics);
    if (diagnostics.empty()) result.image = generateImage(program, options);
    result.errors = std::move(diagnostics.errors());
    return result;
}

}  // namespace

CompileResult compileFile(const std::string& path, const std::vector<std::string>& commands,
                          const CompileOptions& options, SourceReader reader) {
    return compile(path, nullptr, commands, options, reader);
}

CompileResult compileText(const std::string& path, const std::string& text, const std::vector<std::string>& commands,
                          const CompileOptions& options, SourceReader reader) {
    return compile(path, &text, commands, options, reader);
}

}  // namespace vorn
