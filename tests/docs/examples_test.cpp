// Every example of the reference compiles as a program of its own, without errors or warnings: a reader
// may paste any of them into a file and run it.
#include <gtest/gtest.h>

#include "compiler/compiler.h"
#include "startup/command_registry.h"
#include "tools/reference/reference.h"

namespace {

std::vector<std::string> registeredNames() {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::vector<std::string> names;
    for (const CommandRegistry::Entry& entry : registry.entries()) names.push_back(entry.name);
    return names;
}

TEST(ReferenceExamples, EveryExampleCompilesCleanly) {
    const std::vector<std::string> commands = registeredNames();
    const reference::Reference& reference = reference::builtIn();
    size_t examples = 0;
    for (const reference::Entry* entry : reference.entries()) {
        for (const std::string& example : entry->examples) {
            ++examples;
            vorn::CompileResult result = vorn::compileText(entry->name + ".vb", example, commands, {});
            for (const vorn::CompileError& error : result.errors) ADD_FAILURE() << error.text() << "\n" << example;
            for (const vorn::CompileError& warning : result.warnings) ADD_FAILURE() << warning.text() << "\n" << example;
        }
    }
    EXPECT_GE(examples, reference.entries().size());
}

}  // namespace
