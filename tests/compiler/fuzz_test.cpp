// Whatever the source, the compiler returns: random token soup, mutated corpus programs and pathological
// nesting all end in errors or an image the linker accepts, never in a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "compile_helpers.h"
#include "startup/linker.h"
#include "startup/runtime_interface.h"

namespace {

// A source that fails must leave no image. One that compiles must parse as a module image and link
// against the runtime with every symbol found; its code is then released.
void expectSound(const std::string& source) {
    vorn::CompileResult result = compileSource(source);
    if (!result.ok()) {
        EXPECT_TRUE(result.image.empty());
        return;
    }
    vorn::ModuleImage image;
    ASSERT_TRUE(vorn::ModuleImage::parse(result.image, image)) << source;
    LinkResult linked = linkModule(result.image.data(), result.image.size(), *runtimeGetRuntime());
    // missingSymbol names the symbol the linker could not resolve.
    EXPECT_EQ(linked.status, LinkResult::Linked) << source << linked.missingSymbol;
    releaseCode(linked);
}

TEST(CompilerFuzz, RandomTokenSoup) {
    const char* vocabulary[] = {
        "If", "Then", "Else", "ElseIf", "EndIf", "End", "While", "Wend", "Repeat", "Until", "Forever", "For",
        "To", "Step", "Next", "Each", "Exit", "Goto", "Gosub", "Return", "Function", "Global", "Local", "Dim",
        "Const", "Type", "Field", "Select", "Case", "Default", "Data", "Read", "Restore", "New", "Delete",
        "Insert", "Before", "After", "First", "Last", "Handle", "Object.T", "Null", "True", "Pi", "And", "Or",
        "Not", "Mod", "Shl", "Int", "Str", "Abs", "x", "y#", "s$", "p.T", "T", "f", "a", "Text", "KeyDown",
        "Rnd", "Len", "Mid", "(", ")", "[", "]", ",", "=", "<>", "<", "+", "-", "*", "/", "^", "\\", "~",
        ":", "\n", "\n", "\n", "1", "0", "2.5", "$FF", "%101", "\"t\"", "\"\"", ".lab", "lab", "Include",
    };
    // A fixed seed makes every round reproducible.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        // Type T and function f are declared first, so tokens such as p.T, New T and f can
        // sometimes form valid code.
        std::string source = "Type T\nField a, b$\nEnd Type\nFunction f(a = 1)\nReturn a\nEnd Function\n";
        // Between 1 and 40 tokens are drawn, each followed by a space. "\n" is listed three times,
        // so line breaks come up more often.
        int tokens = static_cast<int>(random() % 40) + 1;
        for (int i = 0; i < tokens; ++i) {
            source += vocabulary[random() % std::size(vocabulary)];
            source += ' ';
        }
        expectSound(source);
    }
}

TEST(CompilerFuzz, MutatedCorpusPrograms) {
    std::mt19937 random(99);
    for (const auto& entry : std::filesystem::directory_iterator(VORN_PROGRAMS_DIR)) {
        if (entry.path().extension() != ".vb") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string original = text.str();
        for (int round = 0; round < 150; ++round) {
            std::string source = original;
            // Each round makes one to four edits: erase up to 19 bytes, insert a copy of up to 29
            // bytes from elsewhere, overwrite a byte with any of 256 values, or swap two bytes.
            int edits = static_cast<int>(random() % 4) + 1;
            // The emptiness check keeps the modulo below from dividing by zero once erasing has
            // removed everything.
            for (int e = 0; e < edits && !source.empty(); ++e) {
                size_t at = random() % source.size();
                switch (random() % 4) {
                case 0: source.erase(at, random() % 20); break;
                case 1: source.insert(at, source.substr(random() % source.size(), random() % 30)); break;
                case 2: source[at] = static_cast<char>(random() % 256); break;
                default: std::swap(source[at], source[random() % source.size()]); break;
                }
            }
            expectSound(source);
        }
    }
}

// Each input goes far past a nesting or length limit, and compiling it must end in an error.
TEST(CompilerFuzz, PathologicalNesting) {
    std::string parens = "x = " + std::string(100000, '(') + "1";
    EXPECT_FALSE(compileSource(parens).ok());
    std::string minus = "x = " + std::string(100000, '-') + "1";
    EXPECT_FALSE(compileSource(minus).ok());
    std::string ifs;
    for (int i = 0; i < 5000; ++i) ifs += "If x\n";
    EXPECT_FALSE(compileSource(ifs).ok());
    std::string power = "x = 2";
    for (int i = 0; i < 5000; ++i) power += "^2";
    EXPECT_FALSE(compileSource(power).ok());
    std::string sum = "x = 1";
    // 200000 terms, far past the limit of 1000 on an operator chain.
    for (int i = 0; i < 200000; ++i) sum += " + y";
    EXPECT_FALSE(compileSource(sum).ok());
    std::string fields = "Type T\nField next.T\nEnd Type\np.T = New T\nx = p";
    for (int i = 0; i < 100000; ++i) fields += "\\next";
    EXPECT_FALSE(compileSource(fields).ok());
    std::string consts;
    for (int i = 0; i < 20000; ++i) consts += "Const A" + std::to_string(i) + " = A" + std::to_string(i + 1) + " + 1\n";
    // 20000 constants, each defined through the next, down to A20000.
    EXPECT_FALSE(compileSource(consts + "Const A20000 = 0\nx = A0\n").ok());
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "Wend\n";
    // 2000 unmatched Wends each give an error, but no more than 200 are kept.
    EXPECT_LE(compileSource(many).errors.size(), 200u);
    // The explicit length of 12 keeps the NUL byte between the two statements.
    expectSound(std::string("x = 1\0y = 2\n", 12));
}

}  // namespace
