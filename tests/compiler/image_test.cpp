// The module image the compiler writes: symbols, relocation fields and the data layouts the runtime reads.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "compile_helpers.h"
#include "startup/signature.h"

namespace {

// Reads the 4 bytes of the block at offset, in host byte order.
int32_t wordAt(const vorn::ModuleImage& image, int64_t offset) {
    int32_t value = 0;
    std::memcpy(&value, &image.block[static_cast<size_t>(offset)], 4);
    return value;
}

// The name of the absolute relocation on the field at offset, or empty.
std::string absoluteAt(const vorn::ModuleImage& image, int64_t offset) {
    // The first relocation at that offset wins.
    for (const vorn::Relocation& r : image.absolute)
        if (r.offset == offset) return r.symbol;
    return {};
}

vorn::ModuleImage compileImage(const std::string& source) {
    vorn::CompileResult result = compileSource(source);
    // A compile failure is reported, but the function still returns, and the parse below runs on
    // whatever image was produced.
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors[0].text());
    vorn::ModuleImage image;
    EXPECT_TRUE(vorn::ModuleImage::parse(result.image, image));
    return image;
}

// One program that gives rise to each kind of data: a global, a type with a string and a vector
// field, a two-dimensional float array, Data items on both sides of a label, a call to a runtime
// command and a program function.
const char* layoutProgram =
    "Global score = 3\n"
    "Type Ship\n Field x, name$, cargo[2]\nEnd Type\n"
    "Dim heights#(4, 5)\n"
    "Data 1, 2.5, \"x\"\n"
    ".later\nData 7\n"
    "s.Ship = New Ship\n"
    "Restore later\n"
    "KeyDown 1\n"
    "Function launch()\nEnd Function\n";

TEST(ModuleImage, SymbolsFollowTheNamingConventions) {
    vorn::ModuleImage image = compileImage(layoutProgram);
    // The main program starts at offset 0. Globals take _v, arrays _a, functions _f and labels _l,
    // each with a lowercased name, and the Data table is __DATA.
    EXPECT_EQ(image.symbol("__MAIN"), 0);
    for (const char* name : {"_vscore", "_aheights", "_flaunch", "_llater", "__DATA"})
        EXPECT_GE(image.symbol(name), 0) << name;
    EXPECT_EQ(image.symbol("_fkeydown"), -1);  // a runtime command, reached through a relocation
}

TEST(ModuleImage, RelocationFieldsHoldTheirAddendsAndNameKnownSymbols) {
    vorn::ModuleImage image = compileImage(layoutProgram);
    std::set<std::string> runtimeNames;
    // linkerName maps each registered command name to the symbol that relocations use for it.
    for (const std::string& name : registeredNames()) runtimeNames.insert(linkerName(name));
    ASSERT_FALSE(image.relative.empty());
    for (const vorn::Relocation& r : image.relative) {
        // Until linking, a relative field holds -4 and an absolute field 0, and each must name a
        // runtime command or a symbol of this image.
        EXPECT_EQ(wordAt(image, r.offset), -4) << r.symbol;
        EXPECT_TRUE(runtimeNames.count(r.symbol) || image.symbol(r.symbol) >= 0) << r.symbol;
    }
    for (const vorn::Relocation& r : image.absolute) {
        EXPECT_EQ(wordAt(image, r.offset), 0) << r.symbol;
        EXPECT_TRUE(runtimeNames.count(r.symbol) || image.symbol(r.symbol) >= 0) << r.symbol;
    }
    bool callsKeyDown = false;
    for (const vorn::Relocation& r : image.relative) callsKeyDown |= r.symbol == "_fkeydown";
    // The KeyDown statement must reach the runtime through a relative relocation on _fkeydown.
    EXPECT_TRUE(callsKeyDown);
}

TEST(ModuleImage, GlobalsAndArrayDescriptorsStartEmpty) {
    vorn::ModuleImage image = compileImage(layoutProgram);
    EXPECT_EQ(wordAt(image, image.symbol("_vscore")), 0);  // set where the Global statement runs
    int64_t array = image.symbol("_aheights");
    EXPECT_EQ(wordAt(image, array), 0);      // no element block yet
    EXPECT_EQ(wordAt(image, array + 4), 2);  // float elements
    EXPECT_EQ(wordAt(image, array + 8), 2);  // dimensions
}

TEST(ModuleImage, DataTableHoldsTaggedItemsAndEnds) {
    vorn::ModuleImage image = compileImage(layoutProgram);
    // Each Data item is a tag word followed by a value word. Here 1 precedes an integer, 2 the
    // float bits and 4 a relocated pointer to the string. The label between the two Data lines
    // adds nothing to the table, and a 0 tag ends it.
    int64_t data = image.symbol("__DATA");
    float half = 2.5f;
    int32_t halfBits;
    std::memcpy(&halfBits, &half, 4);
    EXPECT_EQ(wordAt(image, data), 1);
    EXPECT_EQ(wordAt(image, data + 4), 1);
    EXPECT_EQ(wordAt(image, data + 8), 2);
    EXPECT_EQ(wordAt(image, data + 12), halfBits);
    EXPECT_EQ(wordAt(image, data + 16), 4);
    std::string text = absoluteAt(image, data + 20);
    ASSERT_FALSE(text.empty());
    // The string's symbol must point at "x" followed by its terminating NUL.
    EXPECT_STREQ(reinterpret_cast<const char*>(&image.block[static_cast<size_t>(image.symbol(text))]), "x");
    EXPECT_EQ(wordAt(image, data + 24), 1);
    EXPECT_EQ(wordAt(image, data + 28), 7);
    EXPECT_EQ(wordAt(image, data + 32), 0);
}

TEST(ModuleImage, TypeDescriptorHasSelfLinkedSentinelsAndFieldTypes) {
    vorn::ModuleImage image = compileImage(layoutProgram);
    int64_t used = -1;
    std::string usedName;
    for (const auto& [name, offset] : image.symbols)
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "_used") == 0) used = offset, usedName = name;
    ASSERT_GE(used, 0);
    int64_t type = used - 4;
    EXPECT_EQ(wordAt(image, type), 5);
    // The descriptor holds two sentinels 20 bytes apart. Each has type 0, and its next and prev
    // pointers both point back to itself, as in an empty list.
    for (int64_t sentinel : {type + 4, type + 24}) {
        EXPECT_EQ(wordAt(image, sentinel + 12), 0);  // a sentinel's type is 0
        std::string next = absoluteAt(image, sentinel + 4), prev = absoluteAt(image, sentinel + 8);
        EXPECT_EQ(next, prev);
        EXPECT_EQ(image.symbol(next), sentinel);
    }
    // Ship has three fields. Their type entries follow the count in declaration order: integer,
    // string, then the vector cargo.
    EXPECT_EQ(wordAt(image, type + 44), 3);
    EXPECT_EQ(absoluteAt(image, type + 48), "__vnIntType");
    EXPECT_EQ(absoluteAt(image, type + 52), "__vnStrType");
    std::string vector = absoluteAt(image, type + 56);
    ASSERT_GE(image.symbol(vector), 0);
    int64_t v = image.symbol(vector);
    EXPECT_EQ(wordAt(image, v), 6);
    EXPECT_EQ(wordAt(image, v + 4), 3);  // cargo[2]: indices 0 to 2
    EXPECT_EQ(absoluteAt(image, v + 8), "__vnIntType");
}

TEST(ModuleImage, ProgramFunctionHidesTheCommandOfItsName) {
    vorn::ModuleImage image = compileImage("x = KeyDown(1)\nFunction KeyDown(k)\nReturn 7\nEnd Function\n");
    // The program's KeyDown is defined in the image, and no call goes out to the runtime command
    // of that name.
    EXPECT_GE(image.symbol("_fkeydown"), 0);
    for (const vorn::Relocation& r : image.relative) EXPECT_NE(r.symbol, "_fkeydown");
}

TEST(ModuleImage, RoundTripsThroughTheWriter) {
    vorn::CompileResult result = compileSource(layoutProgram);
    vorn::ModuleImage image;
    ASSERT_TRUE(vorn::ModuleImage::parse(result.image, image));
    // Parsing and then serializing must reproduce the compiler's bytes exactly, and an image one
    // byte short must be refused.
    EXPECT_EQ(image.serialize(), result.image);
    std::vector<uint8_t> cut(result.image.begin(), result.image.end() - 1);
    EXPECT_FALSE(vorn::ModuleImage::parse(cut, image));
}

}  // namespace
