// The Vorn Basic compiler: source text to a module image that the runtime's linker can load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct CompileOptions {
    bool debug = false;  // index and null-object checks, statement and scope reports
};

// An error, which stops the compile, or a warning, which only points at something that is probably a
// mistake.
struct CompileError {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;
    std::string sourceLine;  // the text of the line, for a caret under the column

    // "FILE:LINE:COL: error: MESSAGE" or "FILE:LINE:COL: warning: MESSAGE"
    std::string text() const;
};

struct CompileResult {
    std::vector<uint8_t> image;  // empty when there are errors
    std::vector<CompileError> errors;
    std::vector<CompileError> warnings;  // looked for only when there are no errors
    int lines = 0;               // source lines read, includes counted
    bool ok() const { return errors.empty(); }
};

// Reads source text for the compiler; the default reads files. Returns false when the file cannot be read.
using SourceReader = bool (*)(const std::string& path, std::string& text);

// commands: every registered runtime name (signatures such as "%KeyDown%key" and internal names such as
// "_vnStrLoad"), as the runtime's registry lists them.
CompileResult compileFile(const std::string& path, const std::vector<std::string>& commands,
                          const CompileOptions& options, SourceReader reader = nullptr);

// Compiles text as if it were the file named path (includes are read relative to it).
CompileResult compileText(const std::string& path, const std::string& text,
                          const std::vector<std::string>& commands, const CompileOptions& options,
                          SourceReader reader = nullptr);

}  // namespace vorn
