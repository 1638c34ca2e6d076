// The Vorn Basic compiler: source text to a module image that the runtime's linker can load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct CompileOptions {
    bool debug = false;     // index and null-object checks, statement and scope reports
    bool optimize = true;   // false: the plain code path, every value in memory, no optimiser passes
    bool generate = true;   // false: names, types and warnings only, no code (vorn check)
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
    std::vector<uint8_t> image;      // empty when there are errors, and when only checking
    std::vector<uint8_t> lineTable;  // the image's code addresses to source lines (startup/line_table.h)
    std::vector<CompileError> errors;
    std::vector<CompileError> warnings;  // looked for only when there are no errors
    int lines = 0;               // source lines read, includes counted
    bool ok() const { return errors.empty(); }
};

// Reads source text for the compiler; the default reads files. Returns false when the file cannot be read.
using SourceReader = bool (*)(const std::string& path, std::string& text);
// The default: the file's bytes; false for a file that cannot be read and for a folder.
bool readSourceFile(const std::string& path, std::string& text);

// The words of the language, as programs usually write them: "If", "EndIf", "Function".
std::vector<std::string> languageKeywords();

// commands: every registered runtime name (signatures such as "%KeyDown%key" and internal names such as
// "_vnStrLoad"), as the runtime's registry lists them.
CompileResult compileFile(const std::string& path, const std::vector<std::string>& commands,
                          const CompileOptions& options, SourceReader reader = nullptr);

// Compiles text as if it were the file named path (includes are read relative to it).
CompileResult compileText(const std::string& path, const std::string& text,
                          const std::vector<std::string>& commands, const CompileOptions& options,
                          SourceReader reader = nullptr);

// A name a program declares, for editors: where it is defined and how it is written.
struct Declaration {
    enum class Kind { Function, Type, Field, Global, Constant, Array, Label, Local, Parameter };
    Kind kind = Kind::Global;
    std::string name;        // as written
    std::string detail;      // a function's signature, "score#", "p.Player", "Const SPEED = 2.5", "Dim map(2)"
    std::string objectType;  // for a variable, field or function of an object type: the type's name
    std::string container;   // the function of a local or parameter, the type of a field; empty otherwise
    std::string file;
    int line = 0;
    int column = 0;
    int endLine = 0;         // functions and types: the last line before the next statement of the main program
};

struct Outline {
    std::vector<CompileError> errors;
    std::vector<CompileError> warnings;
    std::vector<Declaration> declarations;
};

// Checks text as if it were the file named path, as far as names and types, and lists what it declares. The
// declarations of a program with errors are those the compiler could make out.
Outline outlineText(const std::string& path, const std::string& text, const std::vector<std::string>& commands,
                    SourceReader reader = nullptr);

}  // namespace vorn
