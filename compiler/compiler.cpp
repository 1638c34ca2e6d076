// The compiler's phases in order: tokens (with includes), syntax tree, names and types, machine code.
#include "compiler/compiler.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "compiler/ast.h"

namespace vorn {

namespace {

CompileResult phases(const std::string& path, const std::string* text, const std::vector<std::string>& commands,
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
    if (diagnostics.empty()) {
        warnProgram(program, diagnostics);
        result.image = generateImage(program, options);
    }
    result.errors = std::move(diagnostics.errors());
    result.warnings = std::move(diagnostics.warnings());
    // In reading order: by file as first read, then by position.
    std::map<std::string, size_t> fileOrder;
    for (const SourceFile& file : files) fileOrder.emplace(file.path, fileOrder.size());
    auto inReadingOrder = [&](const CompileError& a, const CompileError& b) {
        size_t fa = fileOrder.count(a.file) ? fileOrder[a.file] : 0, fb = fileOrder.count(b.file) ? fileOrder[b.file] : 0;
        return std::tie(fa, a.line, a.column) < std::tie(fb, b.line, b.column);
    };
    std::stable_sort(result.errors.begin(), result.errors.end(), inReadingOrder);
    std::stable_sort(result.warnings.begin(), result.warnings.end(), inReadingOrder);
    return result;
}

// A source too large for the memory the compiler can have is refused with an error, not a crash.
CompileResult compile(const std::string& path, const std::string* text, const std::vector<std::string>& commands,
                      const CompileOptions& options, SourceReader reader) {
    try {
        return phases(path, text, commands, options, reader);
    } catch (const std::bad_alloc&) {
        CompileResult result;
        CompileError error;
        error.file = path;
        error.message = "the program is too large to compile";
        result.errors.push_back(error);
        return result;
    }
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
