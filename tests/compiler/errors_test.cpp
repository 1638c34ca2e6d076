// Compile errors for the common mistakes: where they point and what they say.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "compile_helpers.h"

namespace {

struct ErrorCase {
    const char* source;
    const char* error;
};

// Each source is paired with the exact text of its first error, in the form "FILE:LINE:COL: error:
// MESSAGE". Columns point at the offending spot. In "x = 1 +", column 8 is the end of the line
// just past the '+'. In "KeyDown 1, 2", column 12 is the surplus argument. A Step error points at
// the step expression. Some names come back lowercased ('ghost', 'k'), labels are named with their
// leading dot, and an error inside an unused constant is still reported.
const ErrorCase errorCases[] = {
    {"x = 1\nNext\n", "test.vb:2:1: error: 'Next' without 'For'"},
    {"While x\nx = 1\n", "test.vb:1:1: error: 'While' without 'Wend'"},
    {"Wend\n", "test.vb:1:1: error: 'Wend' without 'While'"},
    {"If x Then\n", "test.vb:1:1: error: 'If' without 'EndIf'"},
    {"DrawImag 1, 2, 3\n", "test.vb:1:1: error: unknown command or function 'DrawImag'; did you mean 'DrawImage'?"},
    {"x = Foo(1)\n", "test.vb:1:5: error: unknown command or function 'Foo'"},
    {"x = 1 +\n", "test.vb:1:8: error: expected an expression but found end of line"},
    {"a$ = \"x\"\na# = 1\n", "test.vb:2:1: error: 'a' is string, not float"},
    {"x = \"a\" - 1\n", "test.vb:1:9: error: '-' cannot be used with string"},
    {"s$ = \"unclosed\n", "test.vb:1:6: error: string literal is not closed on its line"},
    {"x = Cls()\n", "test.vb:1:5: error: 'Cls' does not return a value"},
    {"Text 1\n", "test.vb:1:1: error: 'Text' takes 3 to 5 arguments, not 1: Text x, y, text$ [, centre_x = 0, centre_y = 0]"},
    {"KeyDown 1, 2\n", "test.vb:1:12: error: 'KeyDown' takes 1 argument, not 2: KeyDown(key)"},
    {"Goto nowhere\n", "test.vb:1:6: error: label '.nowhere' is not defined"},
    {"Exit\n", "test.vb:1:1: error: 'Exit' outside a loop"},
    {"p.Ghost = Null\n", "test.vb:1:3: error: unknown type 'ghost'"},
    {"Type T\nField a\nEnd Type\nt.T = New T\nt\\b = 1\n", "test.vb:5:2: error: type 'T' has no field 'b'; did you mean 'a'?"},
    {"Const A = 1\nA = 2\n", "test.vb:2:1: error: cannot assign to constant 'A'"},
    {"Const A = B\nConst B = A\nx = A\n", "test.vb:2:11: error: constant 'A' is defined in terms of itself"},
    {"x = 1 / 0\n", "test.vb:1:9: error: division by zero"},
    {"t = MilliSecs\n", "test.vb:1:5: error: 'MilliSecs' is called with parentheses: MilliSecs()"},
    {"x = twice\nFunction twice(v = 2)\nReturn v * 2\nEnd Function\n",
     "test.vb:1:5: error: 'twice' is called with parentheses: twice()"},
    {"Const UNUSED = \"a\" - 1\n", "test.vb:1:20: error: '-' cannot be used with string"},
    {"For i = 1 To 2 Step 0\nNext\n", "test.vb:1:21: error: the Step of a For loop must not be zero"},
    {"For i = 1 To 2 Step n\nNext\n", "test.vb:1:21: error: 'n' is not a constant"},
    {"Dim a(2)\nx = a(1, 2)\n", "test.vb:2:5: error: array 'a' has 1 dimension"},
    {"Function f(a = 1, b)\nEnd Function\n", "test.vb:1:19: error: parameter 'b' needs a default value, as the ones before it have"},
    {"Function f()\nEnd Function\nFunction F()\nEnd Function\n", "test.vb:3:10: error: function 'F' is already defined"},
    {"Function f()\nGosub g\n.g\nEnd Function\n", "test.vb:2:1: error: 'Gosub' belongs in the main program"},
    {"Return 5\n", "test.vb:1:8: error: 'Return' with a value outside a function"},
    {"x = 99999999999\n", "test.vb:1:5: error: integer constant 99999999999 is too large"},
    {"x = 1 @ 2\n", "test.vb:1:7: error: unexpected character '@'"},
    {"Type A\nField x\nEnd Type\nType B\nField x\nEnd Type\na.A = New B\n", "test.vb:7:7: error: cannot use object of type 'B' in this assignment, which needs object of type 'A'"},
    {"Type A\nField x\nEnd Type\na.A = New A\nIf a < a Then End\n", "test.vb:5:6: error: objects can only be compared with '=' and '<>'"},
    {"Local v[3]\nv = 1\n", "test.vb:2:1: error: 'v' is a vector: assign to its elements"},
    {"Const N = 5\nFunction f(n)\nEnd Function\n", "test.vb:2:12: error: 'n' is already a constant"},
    {"Global K = 1\nIf K\nConst K = 2\nEndIf\n", "test.vb:1:8: error: 'k' is already a constant"},
    {"Include \"missing.vb\"\n", "test.vb:1:9: error: cannot read included file 'missing.vb'"},
    {"Select x\nx = 1\nEnd Select\n", "test.vb:2:1: error: expected 'Case', 'Default' or 'End Select' but found 'x'"},
    {"Function f()\nWhile 1\nEnd Function\n", "test.vb:2:1: error: 'While' without 'Wend'"},
};

TEST(CompileErrors, CommonMistakesAreNamedPrecisely) {
    // A case that wrongly compiles fails by comparing "" against its expected text.
    for (const ErrorCase& c : errorCases) EXPECT_EQ(firstError(c.source), c.error) << c.source;
}

TEST(CompileErrors, VariablesMayShareNamesWithCommandsOnceAssigned) {
    // Once mousex and len$ are assigned, reading mousex and len later compiles without an error,
    // as does reading the declared global text.
    EXPECT_EQ(firstError("mousex = 5\ny = mousex + 1\nlen$ = \"a\"\nz$ = len + \"b\"\n"), "");
    EXPECT_EQ(firstError("Global text$\nx$ = text\n"), "");
}

TEST(CompileErrors, EveryStatementWithAnErrorIsReported) {
    vorn::CompileResult result = compileSource("x = \ny = 1 +\nPrnt 1\nz = 3\nWend\n");
    ASSERT_EQ(result.errors.size(), 4u);
    EXPECT_EQ(result.errors[0].line, 1);
    EXPECT_EQ(result.errors[1].line, 2);
    EXPECT_EQ(result.errors[2].line, 3);
    EXPECT_EQ(result.errors[3].line, 5);
    EXPECT_TRUE(result.image.empty());
}

// Tokens are made while the parser reads them, yet the errors kept under the cap are those of reading the
// whole program first, then those of parsing: here every line has one of each.
TEST(CompileErrors, TheCapOnErrorsKeepsTheErrorsOfReadingFirst) {
    std::string source;
    // Each of the 150 lines gives one unexpected-character error and one parse error, 300 in all,
    // against a cap of 200.
    for (int line = 0; line < 150; ++line) source += "x = 1 @ 2\n";
    vorn::CompileResult result = compileSource(source);
    ASSERT_EQ(result.errors.size(), 200u);
    int lexical = 0;
    for (const vorn::CompileError& error : result.errors) lexical += error.message == "unexpected character '@'";
    // All 150 reading errors are kept, which leaves room for only 50 parse errors.
    EXPECT_EQ(lexical, 150);
    EXPECT_EQ(result.errors.back().line, 150);
}

TEST(CompileErrors, AnErrorInAnIncludedFileNamesThatFile) {
    vorn::CompileOptions options;
    // The reader serves only lib/part.vb; for any other path it returns false.
    auto reader = [](const std::string& path, std::string& text) {
        if (path != "lib/part.vb") return false;
        text = "x = 1\ny = +\n";
        return true;
    };
    vorn::CompileResult result =
        vorn::compileText("lib/main.vb", "Include \"part.vb\"\n", registeredNames(), options, reader);
    ASSERT_FALSE(result.errors.empty());
    EXPECT_EQ(result.errors[0].text(), "lib/part.vb:2:6: error: expected an expression but found end of line");
    EXPECT_EQ(result.errors[0].sourceLine, "y = +");
}

TEST(CompileErrors, AMissingFileIsAnErrorNotACrash) {
    vorn::CompileResult result = vorn::compileFile("/nonexistent/program.vb", registeredNames(), {});
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].text(), "/nonexistent/program.vb:0:0: error: cannot read '/nonexistent/program.vb'");
}

TEST(CompileErrors, AFolderIsNoSourceFile) {
    std::string folder = testing::TempDir();
    // Compiling the folder itself as a main file fails with "cannot read".
    vorn::CompileResult result = vorn::compileFile(folder, registeredNames(), {});
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, "cannot read '" + folder + "'");
    // The main file is written into the temporary folder and includes ".", the folder it lies in.
    std::string main = folder + "/includes_a_folder.vb";
    std::FILE* file = std::fopen(main.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Include \".\"\n", file);
    std::fclose(file);
    result = vorn::compileFile(main, registeredNames(), {});
    // The file is removed before the assertions, so a failing check still leaves no file behind.
    std::remove(main.c_str());
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, "cannot read included file '.'");
}

// Reading stops just past the limit, so an endless device is refused at once, at the line that names it.
TEST(CompileErrors, SourceFilesOverTheSizeLimitAreRefused) {
    // The same message is checked for an included file and for a main file.
    const std::string limit = "' is larger than 16 MB, the most a source file may hold";
    // Column 11 is the opening quote of the path, after the two leading spaces, Include and one
    // space.
    vorn::CompileResult result = compileSource("x = 1\n  Include \"/dev/zero\"\n");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].text(), "test.vb:2:11: error: '/dev/zero" + limit);
    // As a main file there is no including line, so the position is 0:0.
    result = vorn::compileFile("/dev/zero", registeredNames(), {});
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].text(), "/dev/zero:0:0: error: '/dev/zero" + limit);
}

// Joins times copies of piece; zero or fewer times gives "".
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Each form of nesting may go exactly as deep as the language reference says, with an expression inside.
TEST(CompileErrors, NestingLimitsAreThoseDocumented) {
    // Each form builds its source for a depth n. The source at the limit must compile, and one
    // step deeper must fail with an error containing the given phrase.
    const struct {
        const char* what;
        std::function<std::string(int)> source;
        int limit;
        const char* error;
    } forms[] = {
        {"If blocks", [](int n) { return repeated("If x\n", n) + "x = 1\n" + repeated("EndIf\n", n); }, 200, "too deeply nested"},
        {"one-line Ifs", [](int n) { return repeated("If x Then ", n) + "x = 1\n"; }, 200, "too deeply nested"},
        {"While loops", [](int n) { return repeated("While x\n", n) + "x = 1\n" + repeated("Wend\n", n); }, 200, "too deeply nested"},
        {"Select blocks", [](int n) { return repeated("Select x\nCase 1\n", n) + "x = 1\n" + repeated("End Select\n", n); }, 200, "too deeply nested"},
        {"brackets", [](int n) { return "x = " + repeated("(", n) + "1" + repeated(")", n) + "\n"; }, 200, "too deeply nested"},
        {"calls", [](int n) { return "x = " + repeated("Abs(", n) + "1" + repeated(")", n) + "\n"; }, 200, "too deeply nested"},
        {"indexes", [](int n) { return "Dim a(1)\nx = " + repeated("a(", n) + "0" + repeated(")", n) + "\n"; }, 200, "too deeply nested"},
        {"signs", [](int n) { return "x = " + repeated("-", n) + "1\n"; }, 200, "too deeply nested"},
        {"powers", [](int n) { return "x = 1" + repeated("^1", n) + "\n"; }, 200, "too deeply nested"},
        {"an operator chain", [](int n) { return "x = 1" + repeated(" + 1", n) + "\n"; }, 1000, "this expression is too long"},
        {"constants", [](int n) {
             std::string text;
             // Writes An down to A1, each one more than the constant below it, then A0 = 0 last.
             // Every constant is thus used before its definition, and the chain is n deep.
             for (int i = n; i > 0; --i) text += "Const A" + std::to_string(i) + " = A" + std::to_string(i - 1) + " + 1\n";
             return text + "Const A0 = 0\n";
         }, 200, "is defined through too many other constants"},
    };
    for (const auto& form : forms) {
        // The operator chain counts terms rather than depth, with its own limit of 1000.
        EXPECT_TRUE(compileSource(form.source(form.limit)).ok()) << form.what << " at the limit";
        vorn::CompileResult over = compileSource(form.source(form.limit + 1));
        ASSERT_FALSE(over.ok()) << form.what << " past the limit";
        // Only the phrase is matched, not the whole message.
        EXPECT_NE(over.errors[0].message.find(form.error), std::string::npos) << form.what << ": " << over.errors[0].text();
    }
}

}  // namespace
