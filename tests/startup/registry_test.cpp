/*
 * Checks the command registry as the runtime fills it. It asserts the entry count, that every
 * linker name is unique, that values are nonzero, and that the underscore-prefixed entries match
 * the shared internal list. It also covers how registered names map to linker names, how
 * signatures parse and how they are shown. The runtime interface is checked to enumerate every
 * symbol and then empty itself, and registeredCommands to give each command's module.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "startup/command_registry.h"
#include "startup/internal_operations.h"
#include "startup/runtime_interface.h"
#include "startup/signature.h"

TEST(Registry, HoldsEveryNameOnceWithDistinctLinkerNames) {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    ASSERT_EQ(registry.entries().size(), 349u);
    std::set<std::string> linkerNames;
    for (const auto& entry : registry.entries()) {
        // insert().second is false when the linker name is already in the set, so two entries that
        // link under one name fail here, and the entry's name is printed.
        EXPECT_TRUE(linkerNames.insert(linkerName(entry.name)).second) << entry.name;
        EXPECT_NE(entry.value, 0) << entry.name;
        // Names that begin with '_' are internal symbols rather than command signatures, and
        // parseSignature rejects them (see "_vnStrLoad" below), so only the others are parsed.
        if (entry.name[0] != '_') {
            EXPECT_TRUE(parseSignature(entry.name).has_value()) << entry.name;
        }
    }
    EXPECT_EQ(registry.entries().front().name, std::string("End"));
}

TEST(Registry, InternalNamesAreTheSharedList) {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::set<std::string> registered;
    for (const auto& entry : registry.entries())
        if (entry.name[0] == '_') registered.insert(entry.name);
    // The underscore entries of the registry must equal internalNames as sets, so neither side may
    // hold a name the other lacks; order and repeats do not count.
    EXPECT_EQ(registered, std::set<std::string>(std::begin(internalNames), std::end(internalNames)));
    EXPECT_EQ(internalSymbol(RuntimeOp::StrLoad), "__vnStrLoad");
}

TEST(Registry, LinkerNames) {
    struct Case {
        const char* registered;
        const char* linked;
    } cases[] = {
        {"%KeyDown%key", "_fkeydown"},
        {"$CommandLine", "_fcommandline"},
        {"AppTitle$title$close_prompt=\"\"", "_fapptitle"},
        {"RuntimeStats", "_fruntimestats"},
        {"#ATan2#floata#floatb", "_fatan2"},
        {"_vnStrLoad", "__vnStrLoad"},
        {"_vnIntType", "__vnIntType"},
    };
    for (const Case& c : cases) EXPECT_EQ(linkerName(c.registered), c.linked);
}

TEST(Registry, SignaturesGiveTypesAndDefaults) {
    // The leading '%' is the result type, each later sigil starts a parameter, and "=1" gives the
    // second parameter a default.
    auto rand = parseSignature("%Rand%from%to=1");
    ASSERT_TRUE(rand);
    EXPECT_EQ(rand->result, '%');
    EXPECT_EQ(rand->name, "Rand");
    ASSERT_EQ(rand->parameters.size(), 2u);
    EXPECT_FALSE(rand->parameters[0].hasDefault);
    EXPECT_EQ(rand->parameters[1].defaultValue, "1");

    auto title = parseSignature("AppTitle$title$close_prompt=\"\"");
    ASSERT_TRUE(title);
    // A signature that starts with a letter has no result sigil, so result is 0.
    EXPECT_EQ(title->result, 0);
    EXPECT_TRUE(title->parameters[1].hasDefault);
    // The quoted "" default parses to the empty string, with the quotes removed.
    EXPECT_EQ(title->parameters[1].defaultValue, "");

    auto mid = parseSignature("$Mid$string%start%count=-1");
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->parameters[2].defaultValue, "-1");

    for (const char* noResult : {"GetColor%x%y", "RuntimeStats"}) EXPECT_EQ(parseSignature(noResult)->result, 0);
    // The rejected forms are an internal name, a lone sigil, a sigil with no parameter name, a
    // parameter without a default after one that has a default, and an unquoted default that is
    // not a number.
    for (const char* bad : {"_vnStrLoad", "%", "Foo%", "Foo%a=1%b", "Foo%a=x"})
        EXPECT_FALSE(parseSignature(bad).has_value()) << bad;
}

TEST(Registry, RuntimeInterfaceEnumeratesThenEmpties) {
    RuntimeInterface* runtime = runtimeGetRuntime();
    EXPECT_EQ(runtime->version(), 180);
    size_t count = 0;
    bool sawKeyDown = false;
    // nextSymbol returns null at the end of an enumeration, and lookups give -1 after that, so the
    // value of KeyDown must be checked inside the loop.
    while (const char* name = runtime->nextSymbol()) {
        ++count;
        if (std::string(name) == "%KeyDown%key") sawKeyDown = runtime->symbolValue(name) != -1;
    }
    EXPECT_EQ(count, 349u);
    EXPECT_TRUE(sawKeyDown);
    EXPECT_EQ(runtime->symbolValue("%KeyDown%key"), -1);  // emptied at the end of the enumeration
    EXPECT_EQ(runtime->symbolValue("NoSuchCommand"), -1);
    // Once the table is emptied, a new call starts the enumeration again from the first symbol.
    EXPECT_NE(runtime->nextSymbol(), nullptr);            // a new enumeration starts over
    runtime->shutdown();
}

TEST(Registry, SignaturesAreShownAsProgramsWriteThem) {
    struct Case {
        const char* registered;
        const char* shown;
    } cases[] = {
        {"DrawImage%image%x%y%frame=0", "DrawImage image, x, y [, frame = 0]"},
        {"Text%x%y$text%centre_x=0%centre_y=0", "Text x, y, text$ [, centre_x = 0, centre_y = 0]"},
        {"#Rnd#from#to=0", "Rnd#(from# [, to# = 0])"},
        {"$Left$string%count", "Left$(string$, count)"},
        {"%MilliSecs", "MilliSecs()"},
        {"Flip%vwait=1", "Flip [vwait = 1]"},
        {"#JoyX%port=0", "JoyX#([port = 0])"},
        {"AppTitle$title$close_prompt=\"\"", "AppTitle title$ [, close_prompt$ = \"\"]"},
        {"Cls", "Cls"},
    };
    // Commands show their parameters after a space, while functions put the result sigil after the
    // name and take parentheses. Integer parameters show no sigil, and defaulted parameters go in
    // brackets.
    for (const Case& c : cases) EXPECT_EQ(formatSignature(*parseSignature(c.registered)), c.shown);
}

TEST(Registry, CommandsAreListedWithTheirModules) {
    std::vector<RegisteredCommand> commands = registeredCommands();
    ASSERT_EQ(commands.size(), 293u);
    // Returns "" for a signature that is not listed, so a missing command fails the comparison
    // instead of dereferencing nothing.
    auto moduleOf = [&](const std::string& signature) -> std::string {
        for (const RegisteredCommand& c : commands)
            if (signature == c.signature) return c.module;
        return "";
    };
    EXPECT_EQ(moduleOf("End"), "runtime");
    EXPECT_EQ(moduleOf("RuntimeStats"), "basic");
    EXPECT_EQ(moduleOf("%KeyDown%key"), "input");
    EXPECT_EQ(moduleOf("$NetMsgData"), "multiplay");
}
