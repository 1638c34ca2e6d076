// What a program declares, for editors: functions, types and their fields, globals, constants, arrays,
// labels, and the locals and parameters of each function, with where each is defined.
#include <climits>
#include <new>

#include "compiler/ast.h"

namespace vorn {

namespace {

// Returns the spelling of the declared object type when the type is of kind Object and has a
// declaration attached, and an empty string for every other type, so a declaration can point at
// the type it holds.
std::string objectTypeOf(const Type& type) { return type.is(Kind::Object) && type.object ? type.object->spelling : ""; }

// Walks an analyzed program once and appends declarations in a fixed group order: all functions,
// then their locals and parameters, then each type followed by its fields, then globals,
// constants, arrays and labels.
class Outliner {
public:
    Outliner(const Program& program, Outline& outline) : p_(program), out_(outline.declarations) {}

    void run() {
        for (const FunctionDecl& f : p_.functions) {
            // The main program is not listed as a function, but its locals still are, in the next
            // loop, with an empty container.
            if (f.isMain) continue;
            // add returns a reference into the output vector, so the extra fields are filled in
            // before the next add, whose push_back may reallocate and invalidate it.
            Declaration& d = add(Declaration::Kind::Function, f.spelling, signatureOf(f), f.loc);
            d.objectType = objectTypeOf(f.result);
            d.endLine = endLineOf(f.loc);
        }
        // A second pass over the functions keeps every function ahead of every local in the
        // output.
        for (const FunctionDecl& f : p_.functions) {
            for (const Variable* v : f.locals) {
                if (v->hidden) continue;
                auto kind = v->storage == Variable::Param ? Declaration::Kind::Parameter : Declaration::Kind::Local;
                // The detail is the name, then the tag for its type, then "[]" when the variable
                // is a vector.
                Declaration& d = add(kind, v->spelling(), v->spelling() + typeTag(v->type) + (v->vector ? "[]" : ""), v->loc);
                d.objectType = objectTypeOf(v->type);
                d.container = f.isMain ? "" : f.spelling;
            }
        }
        for (const TypeDecl& t : p_.types) {
            add(Declaration::Kind::Type, t.spelling, "Type " + t.spelling, t.loc).endLine = endLineOf(t.loc);
            for (const FieldDecl& field : t.fields) {
                Declaration& d = add(Declaration::Kind::Field, field.spelling,
                                     field.spelling + typeTag(field.type) + (field.vector ? "[]" : ""), field.loc);
                d.objectType = objectTypeOf(field.type);
                d.container = t.spelling;
            }
        }
        for (const Variable* v : p_.globalOrder) {
            Declaration& d = add(Declaration::Kind::Global, v->spelling(), "Global " + v->spelling() + typeTag(v->type), v->loc);
            d.objectType = objectTypeOf(v->type);
        }
        for (const ConstDecl& c : p_.consts) {
            // A constant with no value node gets the detail "Const name" with no " = " part.
            std::string value = c.value ? literalText(c.value) : "";
            add(Declaration::Kind::Constant, c.spelling, "Const " + c.spelling + (value.empty() ? "" : " = " + value), c.loc);
        }
        for (const ArrayDecl& a : p_.arrays)
            add(Declaration::Kind::Array, a.spelling,
                "Dim " + a.spelling + typeTag(a.element) + "(" + std::to_string(a.dimensions) + " dimensions)", a.loc);
        for (const LabelDecl& l : p_.labels) add(Declaration::Kind::Label, l.spelling, "." + l.spelling, l.loc);
    }

private:
    Declaration& add(Declaration::Kind kind, const std::string& name, const std::string& detail, const Location& where) {
        Declaration d;
        d.kind = kind;
        d.name = name;
        d.detail = detail;
        // A location with no file belongs to the program's main file.
        d.file = where.file ? where.file->path : p_.mainFile;
        d.line = where.line();
        d.column = where.column();
        out_.push_back(d);
        return out_.back();
    }

    // A function or type runs until the next statement of the main program in its file.
    int endLineOf(const Location& start) const {
        int end = INT_MAX, first = start.line();
        for (const Node* n : p_.topLevel) {
            if (n->loc.file != start.file) continue;
            int line = n->loc.line();
            if (line > first && line - 1 < end) end = line - 1;
        }
        return end;
    }

    const Program& p_;
    std::vector<Declaration>& out_;
};

}  // namespace

Outline outlineText(const std::string& path, const std::string& text, const std::vector<std::string>& commands,
                    SourceReader reader) {
    Outline outline;
    try {
        Diagnostics diagnostics;
        std::deque<SourceFile> files;
        Program program;
        // The program and its source files live only in this try block, so the outline is built
        // here, before they go out of scope.
        analyzeProgram(path, &text, commands, reader, program, files, diagnostics);
        Outliner(program, outline).run();
        outline.errors = std::move(diagnostics.errors());
        outline.warnings = std::move(diagnostics.warnings());
    } catch (const std::bad_alloc&) {
        // Running out of memory drops any partial declarations and diagnostics and leaves a single
        // error naming the path.
        outline = Outline{};
        outline.errors.push_back(tooLargeToCompile(path));
    }
    return outline;
}

}  // namespace vorn
