// Compile errors: where they are and what they say.
#include <algorithm>
#include <tuple>

#include "compiler/ast.h"
#include "core/number_text.h"

namespace vorn {

// Only the position, severity and message go into this text; sourceLine is left to whoever draws
// the caret. The error from tooLargeToCompile, with line and column 0, reads "path:0:0: error: the
// program is too large to compile".
std::string CompileError::text() const {
    const char* kind = severity == Severity::Warning ? ": warning: " : ": error: ";
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + kind + message;
}

// Counts the line starts at or before offset, which is the line's 1-based number. With starts {0,
// 10, 25}, offsets 10 and 12 both give 2, and offset 25 gives 3.
int SourceFile::lineAt(size_t offset) const {
    return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
}

// Lines are 1-based, and a number outside 1 to lineStarts.size() gives an empty string. The text
// runs to the next newline or to the end of the file, and one carriage return before the newline
// is dropped, so CRLF sources show no stray '\r'.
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

// Errors past the cap are dropped without notice. Warnings are counted against the same cap,
// separately.
void Diagnostics::error(const Location& where, const std::string& message) {
    if (errors_.size() >= maxErrors) return;
    errors_.push_back(diagnostic(where, message, CompileError::Severity::Error));
}

void Diagnostics::warning(const Location& where, const std::string& message) {
    if (warnings_.size() >= maxErrors) return;
    warnings_.push_back(diagnostic(where, message, CompileError::Severity::Warning));
}

// Files rank in the order files holds them, and emplace keeps a path's first rank if it appears
// twice. Diagnostics are then ordered by file rank, line and column.
void Diagnostics::sortInReadingOrder(const std::deque<SourceFile>& files) {
    std::map<std::string, size_t> fileOrder;
    for (const SourceFile& file : files) fileOrder.emplace(file.path, fileOrder.size());
    auto inReadingOrder = [&](const CompileError& a, const CompileError& b) {
        // A file not in files, such as the empty name of a location without a file, ranks with the
        // first file read.
        size_t fa = fileOrder.count(a.file) ? fileOrder[a.file] : 0, fb = fileOrder.count(b.file) ? fileOrder[b.file] : 0;
        return std::tie(fa, a.line, a.column) < std::tie(fb, b.line, b.column);
    };
    // The sort is stable, so diagnostics at the same place keep the order they were reported in.
    std::stable_sort(errors_.begin(), errors_.end(), inReadingOrder);
    std::stable_sort(warnings_.begin(), warnings_.end(), inReadingOrder);
}

// Puts earlier's diagnostics ahead of these, within the cap, so earlier ones are kept when the cap
// is hit. With 150 earlier errors and 100 here, all 150 stay, followed by the first 50 of these.
void Diagnostics::putFirst(Diagnostics& earlier) {
    std::vector<CompileError> errors = std::move(earlier.errors_);
    for (CompileError& error : errors_)
        if (errors.size() < maxErrors) errors.push_back(std::move(error));
    errors_ = std::move(errors);
    warnings_.insert(warnings_.begin(), earlier.warnings_.begin(), earlier.warnings_.end());
    warnings_.resize(std::min(warnings_.size(), maxErrors));
}

// The file name and the line's text are filled in only when the location names a file. Line and
// column come from the location either way.
CompileError Diagnostics::diagnostic(const Location& where, const std::string& message, CompileError::Severity severity) {
    CompileError error;
    error.severity = severity;
    if (where.file) {
        error.file = where.file->path;
        error.sourceLine = where.file->lineText(where.line());
    }
    error.line = where.line();
    error.column = where.column();
    error.message = message;
    return error;
}

// An object kind with no object type is the type of Null, and Void reads "nothing".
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

// The suffix a name carries for its type, as in "score#" or "p.Player". Ints, Null and the other
// kinds have none.
std::string typeTag(const Type& type) {
    switch (type.kind) {
    case Kind::Float: return "#";
    case Kind::String: return "$";
    case Kind::Object: return type.object ? "." + type.object->spelling : "";
    default: return "";
    }
}

// Any node that is not an int, float or string literal is written "Null".
std::string literalText(const Node* value) {
    switch (value->kind) {
    case NodeKind::IntLit: return std::to_string(value->intValue);
    case NodeKind::FloatLit: return formatFloat(value->floatValue);
    case NodeKind::StrLit: return "\"" + value->name + "\"";
    default: return "Null";
    }
}

CompileError tooLargeToCompile(const std::string& path) {
    CompileError error;
    error.file = path;
    error.message = "the program is too large to compile";
    return error;
}

// Parameters from the first default on share one bracket pair. For Add#(a#, b = 2) with b an int,
// a# prints bare and b opens " [, " and adds " = 2", giving "Add#(a# [, b = 2])". A default on the
// first parameter gives "F([a = 1])".
std::string signatureOf(const FunctionDecl& function) {
    std::string text = function.spelling + typeTag(function.result) + "(";
    bool optional = false;
    for (size_t i = 0; i < function.params.size(); ++i) {
        const Node* value = i < function.defaults.size() ? function.defaults[i] : nullptr;
        if (value && !optional) {
            optional = true;
            text += i == 0 ? "[" : " [, ";
        } else if (i > 0) {
            text += ", ";
        }
        text += function.params[i]->spelling() + typeTag(function.params[i]->type);
        if (value) text += " = " + literalText(value);
    }
    return text + (optional ? "])" : ")");
}

// Object types match only when they point to the same object type, and two Null types match.
bool sameType(const Type& a, const Type& b) { return a.kind == b.kind && a.object == b.object; }

}  // namespace vorn
