// The module's data after its code, and the names of its parts: globals, array descriptors, type and
// vector descriptors with their self-linked sentinels, the data-statement table, float constants and
// texts. The code generator asks for a name as it refers to a part; the parts are laid out at the end.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "compiler/ast.h"
#include "compiler/module_image.h"

namespace vorn {

class ModuleData {
public:
    std::string text(const std::string& bytes);  // a NUL-terminated text
    std::string floatConstant(float value);
    std::string type(const TypeDecl* t);         // an ObjType descriptor
    std::string vector(const VectorDesc* v);     // a vector type descriptor
    std::string roundingMode();                  // the SSE control word the program starts with

    static std::string global(const Variable* v) { return "_v" + v->name; }
    static std::string array(const ArrayDecl* a) { return "_a" + a->name; }

    // Lays out every part of the program and every part named so far.
    void emit(const Program& program, DataSection& data);

private:
    std::string internal(const std::string& word = {});
    std::string elementType(const Type& t);

    int count_ = 0;
    std::map<std::string, std::string> texts_;
    std::map<uint32_t, std::string> floats_;
    std::map<const TypeDecl*, std::string> types_;
    std::map<const VectorDesc*, std::string> vectors_;
    std::string roundingMode_;
};

}  // namespace vorn
