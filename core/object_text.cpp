// The text form of an instance: its fields in brackets, nested instances inside, the instance being
// converted as [ROOT] and anything nested deeper than eight levels as "....".
#include <cstring>

#include "core/arrays.h"
#include "core/objects.h"

namespace {

constexpr int deepestLevel = 8;
int depth = 0;
RtObject* root = nullptr;

std::string objectText(RtObject* object);

std::string fieldText(const int32_t* fieldType, uint32_t slot) {
    switch (*fieldType) {
    case IntTag: return formatInt(static_cast<int32_t>(slot));
    case FloatTag: {
        float value;
        std::memcpy(&value, &slot, sizeof value);
        return formatFloat(value);
    }
    case StringTag: return '"' + std::string(stringText(reinterpret_cast<RtString*>(slot))) + '"';
    case ObjectTag: return objectText(reinterpret_cast<RtObject*>(slot));
    default: return "???";
    }
}

std::string objectText(RtObject* object) {
    if (!object || !object->fields) return "[NULL]";
    if (object == root) return "[ROOT]";
    if (depth == deepestLevel) return "....";
    RtObject* outerRoot = root;
    if (!root) root = object;
    ++depth;
    std::string text = "[";
    const ObjType* type = object->type;
    for (int32_t i = 0; i < type->fieldCount; ++i) {
        if (i > 0) text += ',';
        text += fieldText(type->fieldTypes[i], object->fields[i]);
    }
    text += ']';
    --depth;
    root = outerRoot;
    return text;
}

}  // namespace

RtString* _vnObjToStr(RtObject* object) { return adoptString(objectText(object)); }
