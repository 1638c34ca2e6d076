// The compiler's phases in order: tokens (with includes), syntax tree, names and types, warnings, machine
// code.
#include "compiler/compiler.h"

#include <new>

#include "compiler/lexer.h"

namespace vorn {

namespace {

CompileResult phases(const std::string& path, const std::string* text, const std::vector<std::string>& commands,
                     const CompileOptions& options, SourceReader reader) {
    CompileResult result;
    Diagnostics diagnostics;
    std::deque<SourceFile> files;
    Program program;
    analyzeProgram(path, text, commands, reader, program, files, diagnostics);
    for (const SourceFile& file : files) result.lines += static_cast<int>(file.lineStarts.size());
    if (diagnostics.empty() && options.generate) result.image = generateImage(program, options, result.lineTable);
    result.errors = std::move(diagnostics.errors());
    result.warnings = std::move(diagnostics.warnings());
    return result;
}

// A source too large for the memory the compiler can have is refused with an error, not a crash.
CompileResult compile(const std::string& path, const std::string* text, const std::vector<std::string>& commands,
                      const CompileOptions& options, SourceReader reader) {
    try {
        return phases(path, text, commands, options, reader);
    } catch (const std::bad_alloc&) {
        CompileResult result;
        result.errors.push_back(tooLargeToCompile(path));
        return result;
    }
}

}  // namespace

void analyzeProgram(const std::string& path, const std::string* text, const std::vector<std::string>& commands,
                    SourceReader reader, Program& program, std::deque<SourceFile>& files, Diagnostics& diagnostics) {
    program.mainFile = path;
    loadCommands(program, commands);
    {
        // Tokens are made as the parser reads them; their errors come before the parser's.
        Diagnostics lexical;
        TokenStream tokens(path, text, reader, files, lexical);
        parseProgram(program, tokens, diagnostics);
        diagnostics.putFirst(lexical);
    }
    checkProgram(program, diagnostics);
    if (diagnostics.empty()) warnProgram(program, diagnostics);
    diagnostics.sortInReadingOrder(files);
}

CompileResult compileFile(const std::string& path, const std::vector<std::string>& commands,
                          const CompileOptions& options, SourceReader reader) {
    return compile(path, nullptr, commands, options, reader);
}

CompileResult compileText(const std::string& path, const std::string& text, const std::vector<std::string>& commands,
                          const CompileOptions& options, SourceReader reader) {
    return compile(path, &text, commands, options, reader);
}

}  // namespace vorn
