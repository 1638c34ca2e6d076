// Compile errors: where they are and what they say.
#include "compiler/ast.h"

namespace vorn {

std::string CompileError::text() const {
    const char* kind = severity == Severity::Warning ? ": warning: " : ": error: ";
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + kind + message;
}

std::string SourceFile::lineText(int line) const {
    if (line < 1 || static_cast<size_t>(line) > lineStarts.size()) return {};
    size_t start = lineStarts[static_cast<size_t>(line) - 1];
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

// A run stops collecting after this many errors: enough to fix a file, and a bound on garbage input.
constexpr size_t maxErrors = 200;

void Diagnostics::error(const Location& where, const std::string& message) {
    if (errors_.size() >= maxErrors) return;
    errors_.push_back(diagnostic(where, message, CompileError::Severity::Error));
}

void Diagnostics::warning(const Location& where, const std::string& message) {
    if (warnings_.size() >= maxErrors) return;
    warnings_.push_back(diagnostic(where, message, CompileError::Severity::Warning));
}

CompileError Diagnostics::diagnostic(const Location& where, const std::string& message, CompileError::Severity severity) {
    CompileError error;
    error.severity = severity;
    if (where.file) {
        error.file = where.file->path;
        error.sourceLine = where.file->lineText(where.line);
    }
    error.line = where.line;
    error.column = where.column;
    error.message = message;
    return error;
}

std::string typeName(const Type& type) {
    switch (type.kind) {
    case Kind::Void: return "nothing";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    case Kind::Object: return type.object ? "object of type '" + type.object->spelling + "'" : "Null";
    case Kind::Error: return "error";
    }
    return "?";
}

bool sameType(const Type& a, const Type& b) { return a.kind == b.kind && a.object == b.object; }

}  // namespace vorn
