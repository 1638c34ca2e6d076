#include "core/data_statements.h"

#include <cstring>

#include "core/arrays.h"
#include "core/number_text.h"
#include "core/numeric.h"
#include "startup/runtime_error.h"

namespace {

const DataItem* readPosition = nullptr;

// The item at the read position, which then moves on; an end item or an unknown tag raises and leaves the
// position where it is, so that every later read fails alike until the next Restore.
const DataItem& nextItem() {
    if (!readPosition || readPosition->tag == 0) raiseRuntimeError("Out of data");
    int32_t tag = readPosition->tag;
    if (tag != IntTag && tag != FloatTag && tag != CStringTag) raiseRuntimeError("Bad data type");
    return *readPosition++;
}

float floatValue(const DataItem& item) {
    float value;
    std::memcpy(&value, &item.value, sizeof value);
    return value;
}

const char* textValue(const DataItem& item) { return reinterpret_cast<const char*>(item.value); }

}  // namespace

void _vnRestore(const DataItem* position) { readPosition = position; }

void resetDataPosition() { readPosition = nullptr; }

int _vnReadInt() {
    const DataItem& item = nextItem();
    switch (item.tag) {
    case IntTag: return static_cast<int32_t>(item.value);
    case FloatTag: return truncateToInt(floatValue(item));
    default: return textToInt(textValue(item));
    }
}

float _vnReadFloat() {
    const DataItem& item = nextItem();
    switch (item.tag) {
    case IntTag: return static_cast<float>(static_cast<int32_t>(item.value));
    case FloatTag: return floatValue(item);
    default: return textToFloat(textValue(item));
    }
}

RtString* _vnReadStr() {
    const DataItem& item = nextItem();
    switch (item.tag) {
    case IntTag: return adoptString(formatInt(static_cast<int32_t>(item.value)));
    case FloatTag: return adoptString(formatFloat(floatValue(item)));
    default: return newString(textValue(item));
    }
}
