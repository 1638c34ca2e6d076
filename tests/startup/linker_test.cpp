/*
 * Checks linkModule on images built byte by byte. Symbol and field offsets must lie inside the
 * code, and bytes after the last table or counts that disagree with the tables make an image
 * Malformed. Calls and absolute fields resolve to the module's own symbols first, then to runtime
 * commands by linker name, case included. Each image is linked through Linked, which releases the
 * code when the test leaves its scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "startup/command_registry.h"
#include "startup/linker.h"
#include "startup/runtime_interface.h"
#include "support/image_builder.h"

namespace {

// Links against the runtime's own interface, so names resolve to the commands it registers.
LinkResult link(const std::vector<uint8_t>& image) {
    return linkModule(image.data(), image.size(), *runtimeGetRuntime());
}

// memcpy, because a field offset need not be aligned.
uint32_t fieldAt(const LinkResult& linked, int32_t offset) {
    uint32_t value;
    std::memcpy(&value, linked.code + offset, 4);
    return value;
}

// A fresh, filled registry each call; its value for a name is what a relocation to that name
// should become.
uint32_t registered(const char* name) {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    return static_cast<uint32_t>(registry.value(name));
}

// Fields are 4 bytes, so addresses are compared as 32-bit values.
uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Releases the code of every link when it leaves scope, whatever the status.
struct Linked {
    explicit Linked(const std::vector<uint8_t>& image) : result(link(image)) {}
    ~Linked() { releaseCode(result); }
    LinkResult result;
};

}  // namespace

TEST(Linker, SymbolOffsetsMustLieInsideTheCode) {
    // The code is 4 bytes, so offsets 0 to 3 are inside; 4 is one past the end.
    for (int32_t offset : {0, 3}) {
        Linked ok(ImageBuilder().code({0xC3, 0x90, 0x90, 0x90}).symbol("_fmain", offset).build());
        EXPECT_EQ(ok.result.status, LinkResult::Linked) << offset;
    }
    for (int32_t offset : {4, -1, 0x7FFFFFFF}) {
        Linked bad(ImageBuilder().code({0xC3, 0x90, 0x90, 0x90}).symbol("_fmain", offset).build());
        EXPECT_EQ(bad.result.status, LinkResult::Malformed) << offset;
    }
}

TEST(Linker, RelocationsResolveRuntimeSymbolsByLinkerName) {
    ImageBuilder image;
    image.code({0x90}).call("_fkeydown").call("__vnStrLoad").ret();
    int32_t data = image.here();
    image.code({0x10, 0, 0, 0}).absolute("_fkeydown", data);
    Linked linked(image.build());
    ASSERT_EQ(linked.result.status, LinkResult::Linked);
    const LinkResult& r = linked.result;
    uint32_t keyDown = registered("%KeyDown%key");
    // A call's field is relative to the end of the field: the nop is byte 0 and the call opcode is
    // byte 1, so the field at 2 holds the target minus (code + 2 + 4). _fkeydown resolves to
    // %KeyDown%key, and __vnStrLoad drops one underscore.
    EXPECT_EQ(fieldAt(r, 2), keyDown - 4 - address(r.code + 2));
    EXPECT_EQ(fieldAt(r, 7), registered("_vnStrLoad") - 4 - address(r.code + 7));
    EXPECT_EQ(fieldAt(r, data), keyDown + 0x10);  // absolute fields keep their addend
}

TEST(Linker, ModuleSymbolsHideRuntimeSymbols) {
    ImageBuilder image;
    image.call("_fend").ret();
    int32_t function = image.here();
    image.ret().symbol("_fend", function);
    Linked linked(image.build());
    ASSERT_EQ(linked.result.status, LinkResult::Linked);
    // function is 6, after the 5-byte call and the ret; the field at 1 ends at 5, so it holds 6 -
    // 5, whatever the code's address.
    EXPECT_EQ(fieldAt(linked.result, 1), static_cast<uint32_t>(function - 5));
}

TEST(Linker, UnknownNamesAreMissingCaseIncluded) {
    // _fKEYDOWN differs from _fkeydown only in case, and a registry name is not a linker name.
    for (const char* name : {"_fKEYDOWN", "_fnosuchcommand", "%KeyDown%key"}) {
        Linked linked(ImageBuilder().call(name).ret().build());
        EXPECT_EQ(linked.result.status, LinkResult::MissingSymbol) << name;
        EXPECT_EQ(linked.result.missingSymbol, name);
        EXPECT_EQ(linked.result.code, nullptr);
    }
}

TEST(Linker, EmptyTablesLinkAndFieldsMustLieInside) {
    Linked plain(ImageBuilder().ret().build());
    EXPECT_EQ(plain.result.status, LinkResult::Linked);
    for (int32_t offset : {-1, 1, 2}) {
        // The code is 5 bytes, so a 4-byte field fits at 0 or 1; at 2 it would reach byte 6.
        Linked bad(ImageBuilder().code({0xC3, 0, 0, 0, 0}).absolute("_fend", offset).build());
        EXPECT_EQ(bad.result.status, offset == -1 || offset > 1 ? LinkResult::Malformed : LinkResult::Linked);
    }
    // Sixteen zero bytes, with no code at all, are refused.
    Linked noCode(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(noCode.result.status, LinkResult::Malformed);
}

TEST(Linker, BytesAfterTheLastTableAreRefused) {
    ImageBuilder image;
    image.ret().code({0, 0, 0, 0, 0, 0, 0, 0}).absolute("_fend", 1).absolute("_fend", 5);
    std::vector<uint8_t> valid = image.build();
    ASSERT_EQ(Linked(valid).result.status, LinkResult::Linked);

    std::vector<uint8_t> trailing = valid;
    trailing.push_back(0);
    EXPECT_EQ(Linked(trailing).result.status, LinkResult::Malformed);

    // An absolute count of 1 where there are 2 would leave the second field unpatched.
    std::vector<uint8_t> damaged = valid;
    // The absolute count follows the 4-byte code length, the code, and two 4-byte words.
    size_t absoluteCount = 4 + static_cast<size_t>(image.here()) + 4 + 4;
    ASSERT_EQ(damaged[absoluteCount], 2);
    damaged[absoluteCount] = 1;
    EXPECT_EQ(Linked(damaged).result.status, LinkResult::Malformed);
}

TEST(Linker, TruncatedAndRandomImagesNeverCrash) {
    ImageBuilder image;
    image.call("_fend").call("__vnStrLoad").ret().symbol("__MAIN", 0).symbol("_fx", 5);
    image.absolute("_fx", 1);
    std::vector<uint8_t> valid = image.build();
    // Every strict prefix of a valid image is refused.
    for (size_t size = 0; size < valid.size(); ++size) {
        std::vector<uint8_t> cut(valid.begin(), valid.begin() + size);
        Linked linked(cut);
        EXPECT_EQ(linked.result.status, LinkResult::Malformed) << size;
    }
    // A fixed seed keeps any failing round repeatable.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> mutated = valid;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
        Linked linked(mutated);
        // Whatever a mutation does, a Linked result must come with code.
        EXPECT_TRUE(linked.result.status != LinkResult::Linked || linked.result.code != nullptr);
    }
    // Up to 63 random bytes; the only check is that linking and release do not crash.
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> noise(random() % 64);
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
        Linked linked(noise);
        (void)linked;
    }
}
