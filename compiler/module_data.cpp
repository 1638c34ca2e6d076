/*
 * Gives the module's static data internal names and writes it out. text, floatConstant, type,
 * vector and roundingMode each make a symbol the first time they are asked for a key and return
 * that same symbol afterwards. emit then writes, in order, the globals, array descriptors, type
 * records, vector descriptors, the DATA list, and the named constants into a DataSection. Every
 * name takes the next number of one counter, so no two names clash. emit itself calls text, type
 * and vector, but texts and floats are written last, so the names it requests along the way still
 * get their data.
 */
#include "compiler/module_data.h"

#include <cstring>
#include <functional>

#include "startup/internal_operations.h"

namespace vorn {

namespace {

// Keys float constants by their exact bits, so 0.0 and -0.0 get separate symbols.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// The type tags of array elements.
int elementTag(const Type& t) {
    switch (t.kind) {
    case Kind::Float: return 2;
    case Kind::String: return 3;
    case Kind::Object: return 5;
    // Int, and any kind not listed above, takes tag 1.
    default: return 1;
    }
}

// Finds or makes the name of a part.
template <class Key>
std::string named(std::map<Key, std::string>& names, const Key& key, const std::function<std::string()>& make) {
    auto found = names.find(key);
    // make runs only for a key not seen before, so each key costs the counter one number at most.
    if (found != names.end()) return found->second;
    return names[key] = make();
}

}  // namespace

std::string ModuleData::internal(const std::string& word) {
    // The counter is incremented before use, so names start at "_1". For example,
    // internal("float") on the third call gives "_3_float", and internal() on the fourth gives
    // "_4".
    return "_" + std::to_string(++count_) + (word.empty() ? "" : "_" + word);
}

std::string ModuleData::text(const std::string& bytes) {
    // Keyed by the bytes, so equal strings from different places share one symbol.
    return named<std::string>(texts_, bytes, [&] { return internal(); });
}

std::string ModuleData::floatConstant(float value) {
    return named<uint32_t>(floats_, floatBits(value), [&] { return internal("float"); });
}

std::string ModuleData::type(const TypeDecl* t) {
    return named<const TypeDecl*>(types_, t, [&] { return internal(t->name); });
}

std::string ModuleData::vector(const VectorDesc* v) {
    return named<const VectorDesc*>(vectors_, v, [&] { return internal("vector"); });
}

std::string ModuleData::roundingMode() {
    // An empty name means the word was never requested; emit writes it only when it was.
    if (roundingMode_.empty()) roundingMode_ = internal("mxcsr");
    return roundingMode_;
}

// The record a descriptor points at for a field or element: a runtime type record or an ObjType.
std::string ModuleData::elementType(const Type& t) {
    switch (t.kind) {
    case Kind::Float: return internalSymbol(RuntimeOp::FltType);
    case Kind::String: return internalSymbol(RuntimeOp::StrType);
    // An object field or element points at its type's record, the symbol type() gives that
    // TypeDecl.
    case Kind::Object: return type(t.object);
    default: return internalSymbol(RuntimeOp::IntType);
    }
}

void ModuleData::emit(const Program& program, DataSection& data) {
    // Each global is one zero word under its own symbol.
    for (const Variable* v : program.globalOrder) {
        data.define(global(v));
        data.word(0);
    }
    // An array takes 3 words plus one per dimension. For example, a two-dimensional int array is
    // 0, 1, 2, 0, 0.
    for (const ArrayDecl& a : program.arrays) {
        data.define(array(&a));
        data.word(0);  // no elements until dimensioned
        data.word(elementTag(a.element));
        data.word(a.dimensions);
        for (int i = 0; i < a.dimensions; ++i) data.word(0);
    }
    for (const TypeDecl& t : program.types) {
        std::string symbol = type(&t);
        data.define(symbol);
        data.word(5);
        for (const char* list : {"used", "free"}) {
            // An empty list: the sentinel is its own next and previous node.
            std::string sentinel = symbol + "_" + list;
            data.define(sentinel);
            data.word(0);            // fields
            data.address(sentinel);  // next
            data.address(sentinel);  // prev
            data.word(0);            // type
            data.word(0);            // reference count
        }
        data.word(static_cast<int32_t>(t.fields.size()));
        // A vector field points at its vector's descriptor, any other field at its element type
        // record.
        for (const FieldDecl& f : t.fields) data.address(f.vector ? vector(f.vector) : elementType(f.type));
    }
    for (const VectorDesc& v : program.vectors) {
        data.define(vector(&v));
        data.word(6);
        data.word(v.count);
        data.address(elementType(v.element));
    }
    data.define("__DATA");
    // Each item is a tag word followed by a value word. Any item that is neither an int nor a
    // float literal stores the address of its text.
    for (const Node* item : program.data) {
        switch (item->kind) {
        case NodeKind::IntLit:
            data.word(1);
            data.word(item->intValue);
            break;
        case NodeKind::FloatLit:
            data.word(2);
            data.word(static_cast<int32_t>(floatBits(item->floatValue)));
            break;
        default:
            data.word(4);
            data.address(text(item->name));
            break;
        }
    }
    // A zero pair ends the list; no item uses tag 0.
    data.word(0);
    data.word(0);
    if (!roundingMode_.empty()) {
        data.define(roundingMode_);
        data.word(0x1F80);  // round to nearest even, every exception masked
    }
    // std::map iterates by key, so constants come out in order of their bits and texts in byte
    // order, not in the order they were requested.
    for (const auto& [bits, symbol] : floats_) {
        data.define(symbol);
        data.word(static_cast<int32_t>(bits));
    }
    for (const auto& [bytes, symbol] : texts_) {
        data.define(symbol);
        data.text(bytes);
    }
}

}  // namespace vorn
