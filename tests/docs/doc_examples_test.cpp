// Every example of the reference, and every ```vorn block of the guides, compiles as a program of its own
// without errors or warnings: a reader may paste any of them into a file and run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/reference/markdown.h"

#include "compiler/compiler.h"
#include "startup/command_registry.h"
#include "tools/reference/reference.h"

namespace {

// Builds a fresh registry and returns its command names in registry order. The compiler gets this
// list as the commands it knows, so an example that calls anything outside the registry fails to
// compile here.
std::vector<std::string> registeredNames() {
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::vector<std::string> names;
    for (const CommandRegistry::Entry& entry : registry.entries()) names.push_back(entry.name);
    return names;
}

// Each error and each warning becomes its own non-fatal failure carrying the whole program, so one
// bad example reports all its problems and the remaining examples are still checked.
void expectClean(const std::string& name, const std::string& program, const std::vector<std::string>& commands) {
    vorn::CompileResult result = vorn::compileText(name, program, commands, {});
    for (const vorn::CompileError& error : result.errors) ADD_FAILURE() << error.text() << "\n" << program;
    for (const vorn::CompileError& warning : result.warnings) ADD_FAILURE() << warning.text() << "\n" << program;
}

// Recurses into the items of every block, since a list item is itself a sequence of blocks, so
// vorn code nested inside lists is found too. The stored pointers point into blocks, which must
// outlive programs.
void collectPrograms(const std::vector<markdown::Block>& blocks, std::vector<const markdown::Block*>& programs) {
    for (const markdown::Block& b : blocks) {
        if (b.kind == markdown::Block::Code && b.info == "vorn") programs.push_back(&b);
        for (const auto& item : b.items) collectPrograms(item, programs);
    }
}

TEST(ReferenceExamples, EveryExampleCompilesCleanly) {
    const std::vector<std::string> commands = registeredNames();
    const reference::Reference& reference = reference::builtIn();
    size_t examples = 0;
    for (const reference::Entry* entry : reference.entries()) {
        for (const std::string& example : entry->examples) {
            ++examples;
            expectClean(entry->name + ".vb", example, commands);
        }
    }
    // A floor on the total only: one entry with two examples can make up for another with none.
    EXPECT_GE(examples, reference.entries().size());
}

TEST(GuideExamples, EveryProgramOfTheGuidesCompilesCleanly) {
    const std::vector<std::string> commands = registeredNames();
    size_t programs = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(VORN_DOCS_SOURCE_DIR)) {
        // Only the immediate parent folder's name is compared, so pages directly in a folder named
        // reference are skipped, but a subfolder below it is read.
        if (item.path().extension() != ".md" || item.path().parent_path().filename() == "reference") continue;
        std::ifstream file(item.path());
        std::stringstream text;
        text << file.rdbuf();
        std::vector<markdown::Block> blocks = markdown::parse(text.str());
        std::vector<const markdown::Block*> found;
        collectPrograms(blocks, found);
        for (const markdown::Block* block : found) {
            ++programs;
            // Named file:line, so a failure points at the block's place in its guide.
            expectClean(item.path().filename().string() + ":" + std::to_string(block->line), block->text, commands);
        }
    }
    // Guards against a walk that silently finds no pages or no vorn blocks.
    EXPECT_GE(programs, 20u);
}

}  // namespace
