// Messages that teach: argument counts with the command's parameters, "did you mean" for names that are
// nearly right, and warnings for variables read but never given a value.
#include <gtest/gtest.h>

#include <filesystem>

#include "compile_helpers.h"

namespace {

// The expected message is the full text: file:line:column, the severity, then the message.
struct MessageCase {
    const char* source;
    const char* message;
};

TEST(Messages, ArgumentCountsNameTheParameters) {
    // Too few arguments point at the command's name, and too many at the first extra argument. In
    // "y = clamp(1, 2, 3, 4)" the fourth argument is at column 20, and in "Cls 1" the 1 is at
    // column 5. The signature shows optional parameters in brackets with their defaults, written
    // in the parameter's type: lo# = 0 is shown as 0.0.
    const MessageCase cases[] = {
        {"DrawImage 1\n", "test.vb:1:1: error: 'DrawImage' takes 3 or 4 arguments, not 1: DrawImage image, x, y [, frame = 0]"},
        {"x$ = Left(\"x\")\n", "test.vb:1:6: error: 'Left' takes 2 arguments, not 1: Left$(string$, count)"},
        {"Cls 1\n", "test.vb:1:5: error: 'Cls' takes no arguments, not 1: Cls"},
        {"x = Rnd()\n", "test.vb:1:5: error: 'Rnd' takes 1 or 2 arguments, not 0: Rnd#(from# [, to# = 0])"},
        {"CopyRect 1, 2\n",
         "test.vb:1:1: error: 'CopyRect' takes 6 to 8 arguments, not 2: CopyRect source_x, source_y, width, height, dest_x, "
         "dest_y [, src_buffer = 0, dest_buffer = 0]"},
        {"Function clamp#(v#, lo# = 0, hi# = 1.5)\nEnd Function\ny = clamp(1, 2, 3, 4)\n",
         "test.vb:3:20: error: 'clamp' takes 1 to 3 arguments, not 4: clamp#(v# [, lo# = 0.0, hi# = 1.5])"},
        {"Type P\nField x\nEnd Type\nFunction name$(p.P, title$ = \"Sir\")\nEnd Function\nn$ = name()\n",
         "test.vb:6:6: error: 'name' takes 1 or 2 arguments, not 0: name$(p.P [, title$ = \"Sir\"])"},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(firstError(c.source), c.message) << c.source;
}

TEST(Messages, NamesThatAreNearlyRightGetSuggestions) {
    // A type's name appears lower case in the message ('playr'), while the suggestion keeps the
    // declared spelling ('Player'). The field error points at the backslash, column 2 of "t\sped".
    // A name too far from any known one, like Zorblax, gets no suggestion.
    const MessageCase cases[] = {
        {"KeyHitt 1\n", "test.vb:1:1: error: unknown command or function 'KeyHitt'; did you mean 'KeyHit'?"},
        {"x = shout(1)\nFunction shoot(n)\nEnd Function\n",
         "test.vb:1:5: error: unknown command or function 'shout'; did you mean 'shoot'?"},
        {"Type Player\nField x\nEnd Type\np.Playr = Null\n", "test.vb:4:3: error: unknown type 'playr'; did you mean 'Player'?"},
        {"Goto strat\n.start\n", "test.vb:1:6: error: label '.strat' is not defined; did you mean '.start'?"},
        {"Type T\nField speed\nEnd Type\nt.T = New T\nt\\sped = 1\n",
         "test.vb:5:2: error: type 'T' has no field 'sped'; did you mean 'speed'?"},
        {"Zorblax 1\n", "test.vb:1:1: error: unknown command or function 'Zorblax'"},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(firstError(c.source), c.message) << c.source;
}

// The helper expects each program to compile without errors, and returns the text of each warning
// in order.
std::vector<std::string> warnings(const std::string& source) {
    vorn::CompileResult result = compileSource(source);
    EXPECT_TRUE(result.ok()) << source;
    std::vector<std::string> texts;
    for (const vorn::CompileError& w : result.warnings) texts.push_back(w.text());
    return texts;
}

TEST(Messages, AVariableReadButNeverGivenAValueIsAWarning) {
    struct Case {
        const char* source;
        std::vector<std::string> warnings;
    } cases[] = {
        {"score = 0\nscore = score + 1\nPrint scroe\n",
         {"test.vb:3:7: warning: 'scroe' is read but never given a value, so it is always 0; did you mean 'score'?"}},
        {"lives = 3\nShow()\nFunction Show()\nPrint lives\nEnd Function\n",
         {"test.vb:4:7: warning: 'lives' is read but never given a value, so it is always 0; the 'lives' of the main "
          "program is another variable: declare it with Global to share it"}},
        {"Print name$\nPrint speed#\n",
         {"test.vb:1:7: warning: 'name' is read but never given a value, so it is always \"\"",
          "test.vb:2:7: warning: 'speed' is read but never given a value, so it is always 0.0"}},
        {"Global level\nPrint level\n", {"test.vb:2:7: warning: 'level' is read but never given a value, so it is always 0"}},
        // Given a value somewhere, in any of the ways the language has: no warning.
        {"Global level\nStart()\nPrint level\nFunction Start()\nlevel = 1\nEnd Function\n", {}},
        {"For i = 1 To 3 : Next\nPrint i\n", {}},
        {"Type T\nField x\nEnd Type\nFor t.T = Each T : Next\nPrint t\\x\n", {}},
        {"Read a$\nPrint a\nData \"x\"\n", {}},
        {"Local n = 2\nPrint n\n", {}},
        {"Function twice(n)\nReturn n * 2\nEnd Function\n", {}},
        {"Local v[3]\nv[0] = 1\nPrint v[0]\n", {}},
        {"Dim grid(3)\ngrid(1) = 2\nPrint grid(1)\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(warnings(c.source), c.warnings) << c.source;
}

TEST(Messages, WarningsWaitForAProgramWithoutErrors) {
    // The second line is a compile error, so the warning about scroe is not reported.
    vorn::CompileResult result = compileSource("Print scroe\nx = \n");
    EXPECT_EQ(result.errors.size(), 1u);
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_FALSE(compileSource("Print scroe\n").image.empty());  // a warning does not stop the compile
}

// Correct programs read no variable they never set: the corpus, the examples, the world viewer and the game
// give no warning.
TEST(Messages, CorrectProgramsGiveNoWarnings) {
    // Folders that do not exist are skipped silently. Counting the programs makes the test fail if
    // too few were found, rather than pass having checked nothing.
    size_t programs = 0;
    for (const char* folder : {VORN_PROGRAMS_DIR, VORN_EXAMPLES_DIR, VORN_GAME_SOURCE_DIR}) {
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            if (item.path().extension() != ".vb") continue;
            ++programs;
            vorn::CompileResult result = vorn::compileFile(item.path().string(), registeredNames(), {});
            EXPECT_TRUE(result.ok()) << item.path();
            for (const vorn::CompileError& w : result.warnings) ADD_FAILURE() << w.text();
        }
    }
    EXPECT_GT(programs, 10u);
}

}  // namespace
